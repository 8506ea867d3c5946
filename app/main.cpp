#include "screens/Screens.h"
#include "shell/Application.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication platform(argc, argv);
    Application->Initialize();
    Application->SetTitle(QStringLiteral("Quib"));
    CreateForms();
    return Application->Run();
}

/*
 * Fills the global form pointers through which the screens show and hide one another, so it has to
 * run before any of their handlers does.
 */
#include "screens/Screens.h"

#include "screens/Unit1.h"
#include "screens/Unit10.h"
#include "screens/Unit11.h"
#include "screens/Unit12.h"
#include "screens/Unit13.h"
#include "screens/Unit2.h"
#include "screens/Unit3.h"
#include "screens/Unit4.h"
#include "screens/Unit5.h"
#include "screens/Unit6.h"
#include "screens/Unit7.h"
#include "screens/Unit8.h"
#include "screens/Unit9.h"

void CreateForms()
{
    Application->CreateForm(Form1);
    // Form1's timer handler calls Form2->Show(), so Form2 must be set before that timer can fire.
    Application->CreateForm(Form2);
    Application->CreateForm(Form3);
    Application->CreateForm(Form4);
    Application->CreateForm(Form5);
    Application->CreateForm(Form6);
    Application->CreateForm(Form7);
    Application->CreateForm(Form8);
    Application->CreateForm(Form9);
    Application->CreateForm(Form10);
    Application->CreateForm(Form11);
    Application->CreateForm(Form12);
    Application->CreateForm(Form13);
}

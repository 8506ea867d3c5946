// A screen reader can walk the tour: every control that takes the focus is
// announced by a name, and the thumbnails by what their pictures show.

#include "support/Support.h"

#include "screens/Unit5.h"

#include <QAccessible>
#include <functional>

class AccessibilityTest : public QObject {
    Q_OBJECT
private slots:
    void init() { StartTour(); }
    void cleanup() { EndTour(); }

    void everyFocusableControlHasASpokenName()
    {
        QStringList unnamed;
        int checked = 0;
        std::function<void(const TWinControl*)> walk = [&](const TWinControl* parent) {
            for (TControl* c : parent->Controls()) {
                auto* w = dynamic_cast<TWinControl*>(c);
                if (!w)
                    continue;
                if (w->Widget() && w->TabStop()) {
                    ++checked;
                    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w->Widget());
                    if (!a || a->text(QAccessible::Name).trimmed().isEmpty())
                        unnamed << w->Form()->Name() + QLatin1Char('.') + w->Name();
                }
                walk(w);
            }
        };
        for (TForm* f : Application->Forms())
            walk(f);
        QVERIFY(checked >= 38); // every field, memo and button of the thirteen screens
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QStringLiteral(", "))));
    }

    void thumbnailsAreNamedAfterTheirPictures()
    {
        QStringList names;
        for (TBitBtn* b : {Form5->BitBtn1, Form5->BitBtn2, Form5->BitBtn3, Form5->BitBtn4, Form5->BitBtn5, Form5->BitBtn6}) {
            const QString name = QAccessible::queryAccessibleInterface(b->Widget())->text(QAccessible::Name);
            QVERIFY2(name.startsWith(QStringLiteral("Картинка: ")), qPrintable(name));
            names << name;
        }
        names.removeDuplicates();
        QCOMPARE(names.size(), 6);
    }
};

QUIB_TEST_MAIN(AccessibilityTest)
#include "tst_accessibility.moc"

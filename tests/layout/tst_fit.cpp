// Every string fits its control at the designer's sizes, in each language:
// a button's caption inside its face, a label inside the area it sits in,
// the menu bar's items on one row, and the lines the layouts put into memos
// each on a line of its own (nothing wraps that the writer did not wrap).
// Measured in each control's own font, on the screens as built.

#include "support/Support.h"

#include "shell/Language.h"

#include <QAbstractButton>
#include <QFontMetrics>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QStyle>
#include <QTextBlock>
#include <QTextLayout>
#include <functional>

namespace {

void Collect(const TWinControl* parent, std::vector<const TControl*>& out)
{
    for (const TControl* c : parent->Controls()) {
        out.push_back(c);
        if (const auto* w = dynamic_cast<const TWinControl*>(c))
            Collect(w, out);
    }
}

} // namespace

class FitTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup()
    {
        EndTour();
        Language::Use(Language::Russian);
    }

    void everyStringFits_data()
    {
        QTest::addColumn<QString>("language");
        for (const QString& code : Language::Available())
            QTest::newRow(qPrintable(code)) << code;
    }
    void everyStringFits()
    {
        QFETCH(QString, language);
        Language::Use(language);
        BoxDismisser boxes; // the picture menu's cue, should it fail to play
        StartTour();
        QStringList faults;
        for (TForm* f : Application->Forms()) {
            f->Show();
            QVERIFY(QTest::qWaitForWindowExposed(f->Window()));
            std::vector<const TControl*> controls;
            Collect(f, controls);
            for (const TControl* c : controls) {
                const QString where = f->Name() + QLatin1Char('/') + c->Name() + QStringLiteral(" \"")
                                      + c->Caption() + QStringLiteral("\": ");
                const QFontMetrics fm(c->Font().ToQFont());
                if (const auto* w = dynamic_cast<const TWinControl*>(c)) {
                    // A push button's face: its frame and margin on either side.
                    if (auto* b = qobject_cast<QAbstractButton*>(w->Widget()); b && !b->text().isEmpty()) {
                        const QStyle* s = b->style();
                        const int room = w->Width() - s->pixelMetric(QStyle::PM_ButtonMargin, nullptr, b)
                                         - 2 * s->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, b);
                        const int need = fm.horizontalAdvance(b->text());
                        if (need > room)
                            faults << where + QStringLiteral("needs %1 px, the button has %2").arg(need).arg(room);
                    }
                    if (auto* m = qobject_cast<QPlainTextEdit*>(w->Widget()); m && !w->Parent()->Name().startsWith(QLatin1String("Panel"))) {
                        // The layouts' own lines (the gallery's texts are the
                        // texts' own test's).
                        for (QTextBlock b = m->document()->begin(); b.isValid(); b = b.next())
                            if (b.layout() && b.layout()->lineCount() > 1)
                                faults << where + QStringLiteral("the line \"%1\" wraps").arg(b.text());
                    }
                } else if (!c->Caption().isEmpty()) {
                    // A label is as wide as its text; the area it sits in is not.
                    const int right = c->Left() + c->Width();
                    const int room = c->Parent() == f ? f->ClientWidth() : c->Parent()->Width();
                    if (right > room)
                        faults << where + QStringLiteral("reaches to %1 px, the area to %2").arg(right).arg(room);
                }
            }
            // The menu bar's items on one row, none past its end.
            for (QMenuBar* bar : f->Window()->findChildren<QMenuBar*>()) {
                const QList<QAction*> items = bar->actions();
                for (QAction* a : items) {
                    const QRect r = bar->actionGeometry(a);
                    if (r.top() != bar->actionGeometry(items.first()).top() || r.right() >= bar->width())
                        faults << f->Name() + QStringLiteral(" menu bar: \"%1\" does not fit on its row").arg(a->text());
                }
            }
            f->Hide();
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }
};

QUIB_TEST_MAIN(FitTest)
#include "tst_fit.moc"

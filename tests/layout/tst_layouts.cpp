// The thirteen screens' layouts, held against one golden dump written from
// the screens' own data, and the bond between each control and its widget.
//
// The dump is tests/fixtures/layouts.txt. After a deliberate layout change,
// write it anew and read the difference before committing it:
//   make layouts
// (which runs this test with QUIB_WRITE_LAYOUTS=1 set).

#include "support/Support.h"

#include "shell/BitBtn.h"
#include "shell/Image.h"
#include "shell/Language.h"
#include "sound/MediaPlayer.h"

#include <QAbstractButton>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QScrollArea>
#include <cxxabi.h>
#include <memory>
#include <typeinfo>

namespace {

// One dump a language: layouts.txt is the Russian one, the designer's own;
// layouts.<code>.txt each translation's.
QString FixturePath(const QString& language)
{
    // Both paths lie under QUIB_SOURCE_DIR, so the write mode of screensMatchTheGoldenDump
    // replaces the very files that a later run compares against.
    return language == Language::Russian ? QStringLiteral(QUIB_SOURCE_DIR "/tests/fixtures/layouts.txt")
                                         : QStringLiteral(QUIB_SOURCE_DIR "/tests/fixtures/layouts.%1.txt").arg(language);
}

// The class a component was made as: "TButton", "TForm4", "TMenuItem".
QString KindOf(const TComponent* c)
{
    // typeid of the dereferenced pointer gives the run-time class, since TComponent is
    // polymorphic. The pointer must not be null: typeid would throw std::bad_typeid.
    const char* mangled = typeid(*c).name();
    int status = 0;
    // __cxa_demangle returns a buffer from malloc, hence std::free as the deleter. On failure it
    // returns null with a non-zero status, and the mangled name is used instead.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    return QString::fromLatin1(status == 0 ? name.get() : mangled);
}

// Quoted so that trailing spaces and embedded quotes stay visible.
QString Quoted(const QString& s)
{
    // Backslashes are doubled before the quotes are escaped; the other way round, the backslash
    // put before each quote would be doubled too. So a"b becomes "a\"b" and a\b becomes "a\\b".
    QString out = s;
    out.replace(QLatin1Char('\\'), QLatin1String("\\\\")).replace(QLatin1Char('"'), QLatin1String("\\\""));
    return QLatin1Char('"') + out + QLatin1Char('"');
}

QString ColourName(TColor c)
{
    static const std::pair<TColor, const char*> named[] = {
        {clWindowText, "clWindowText"},     {clWindow, "clWindow"},
        {clBtnFace, "clBtnFace"},           {clBtnShadow, "clBtnShadow"},
        {clBtnHighlight, "clBtnHighlight"}, {clInfoBk, "clInfoBk"},
        {clWindowFrame, "clWindowFrame"},   {clRed, "clRed"},
    };
    // The first entry with an equal value wins, so if two constants shared a value the earlier
    // name would be written. The order of the table is thus part of the dump's format.
    for (const auto& [value, name] : named)
        if (value == c)
            return QLatin1String(name);
    // A colour without a name is written as at least eight hexadecimal digits, padded with zeros:
    // 0x12ab gives $000012AB.
    return QStringLiteral("$%1").arg(c, 8, 16, QLatin1Char('0')).toUpper();
}

// Gives one comma-separated field: quoted name, height, style, colour and charset. Bold and italic
// together read "bold+italic", neither reads "regular". A change to this text alters the line of
// each screen and control, so the fixtures of every language must be written anew.
QString FontText(const TFont& f)
{
    QStringList style;
    if (f.Style & fsBold)
        style << QStringLiteral("bold");
    if (f.Style & fsItalic)
        style << QStringLiteral("italic");
    return QStringLiteral("%1,%2,%3,%4,%5")
        .arg(Quoted(f.Name))
        .arg(f.Height)
        .arg(style.isEmpty() ? QStringLiteral("regular") : style.join(QLatin1Char('+')))
        .arg(ColourName(f.Color))
        .arg(f.Charset == ANSI_CHARSET ? QStringLiteral("ANSI_CHARSET") : QStringLiteral("DEFAULT_CHARSET"));
}

QString FrameName(TBorderStyle b)
{
    switch (b) {
    case bsNone: return QStringLiteral("none");
    case bsDialog: return QStringLiteral("dialog");
    case bsSizeable: return QStringLiteral("sizeable");
    }
    // Reached only by a value outside the three cases. The switch has no default label, so a
    // compiler that warns of unhandled enumerators can point here when TBorderStyle grows.
    return QStringLiteral("?");
}

QString ControlLine(const QString& screen, const TControl* c)
{
    // The control must have a parent, whose name is read for "in=". Caption, font and hint are
    // added with + once the numbered places are filled, so a percent sign in them can't be taken
    // for a place.
    QString line = QStringLiteral("%1 %2 %3 in=%4 bounds=%5,%6,%7,%8")
                       .arg(screen, c->Name(), KindOf(c), c->Parent()->Name())
                       .arg(c->Left())
                       .arg(c->Top())
                       .arg(c->Width())
                       .arg(c->Height());
    // Null for a control without a window of its own, such as a label. It has no tab order and
    // gets "tab=-", which keeps the fields the same for both kinds.
    const auto* w = dynamic_cast<const TWinControl*>(c);
    line += QStringLiteral(" tab=") + (w ? QString::number(w->TabOrder()) : QStringLiteral("-"));
    line += QStringLiteral(" caption=") + Quoted(c->Caption());
    line += QStringLiteral(" font=") + FontText(c->Font());
    line += QStringLiteral(" color=") + ColourName(c->Color());
    // Written only when there is a hint. The mark ",off" tells a hint whose text is set but which
    // ShowHintInForce reports as not shown.
    if (!c->Hint().isEmpty())
        line +=
            QStringLiteral(" hint=") + Quoted(c->Hint()) + (c->ShowHintInForce() ? QString() : QStringLiteral(",off"));
    if (!c->Visible())
        line += QStringLiteral(" hidden");
    return line;
}

// Follows ownership, not parentage: a component's line comes first, then the lines of what it
// owns, before its next sibling. Where a control sits on the screen is told by "in=", not by its
// place in the dump. The first cast that succeeds chooses the line's format.
void DumpComponents(const QString& screen, const TComponent* owner, QStringList& out)
{
    for (const TComponent* c : owner->Components()) {
        if (const auto* control = dynamic_cast<const TControl*>(c)) {
            out << ControlLine(screen, control);
        } else if (const auto* item = dynamic_cast<const TMenuItem*>(c)) {
            // Here "in=" names the owner, which for an item of a submenu is the item above it. All
            // the texts go into one arg call, so a percent sign in a caption is left as it is.
            out << QStringLiteral("%1 %2 %3 in=%4 caption=%5")
                       .arg(screen, c->Name(), KindOf(c), c->Owner()->Name(), Quoted(item->Caption()));
        } else if (const auto* player = dynamic_cast<const TMediaPlayer*>(c)) {
            const QRect r = player->DesignBounds();
            out << QStringLiteral("%1 %2 %3 at=%4,%5,%6,%7 tab=%8 file=%9")
                       .arg(screen, c->Name(), KindOf(c))
                       .arg(r.left())
                       .arg(r.top())
                       .arg(r.width())
                       .arg(r.height())
                       .arg(player->TabOrder())
                       .arg(Quoted(player->FileName()));
        } else if (const auto* timer = dynamic_cast<const TTimer*>(c)) {
            out << QStringLiteral("%1 %2 %3 interval=%4 %5")
                       .arg(screen, c->Name(), KindOf(c))
                       .arg(timer->Interval())
                       .arg(timer->Enabled() ? QStringLiteral("enabled") : QStringLiteral("disabled"));
        } else {
            // Any other component still gets its name and class, so adding, removing or moving one
            // shows up as a difference.
            out << QStringLiteral("%1 %2 %3").arg(screen, c->Name(), KindOf(c));
        }
        DumpComponents(screen, c, out);
    }
}

// One line per screen, then one per component it owns, in creation order.
QStringList LayoutDump()
{
    QStringList out;
    for (const TForm* f : Application->Forms()) {
        // The caption goes in with the last arg call, after the numbers. Were it filled in
        // earlier, a "%8" in a caption would be replaced by a later argument.
        out << QStringLiteral("%1 %2 frame=%3 at=%4,%5 client=%6,%7 caption=%8 font=%9 color=%10")
                   .arg(f->Name(), KindOf(f), FrameName(f->BorderStyle()))
                   .arg(f->Left())
                   .arg(f->Top())
                   .arg(f->ClientWidth())
                   .arg(f->ClientHeight())
                   .arg(Quoted(f->Caption()), FontText(f->Font()), ColourName(f->Color()));
        DumpComponents(f->Name(), f, out);
    }
    return out;
}

// Each line starts with "#", which ReadFixture skips, so this wording can change without making a
// fixture differ.
const QString Header = QStringLiteral("# The screens' layouts as the program builds them, one line per screen and\n"
                                      "# one per component, in creation order. Written by `make layouts`; checked\n"
                                      "# by tests/layout/tst_layouts.cpp. Bounds are left,top,width,height in the\n"
                                      "# parent's client area; a label's size follows its caption and font.\n");

// Sets the error only when the file can't be opened and leaves it alone otherwise. The caller
// passes an empty string and tests that, as an empty list alone could also come from a file of
// comments.
QStringList ReadFixture(const QString& path, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        *error = file.errorString();
        return {};
    }
    QStringList lines;
    // Dropping empty lines also removes the empty piece that split yields after the final newline.
    // Dump lines begin with a screen's name, so "#" marks only the header.
    for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n')))
        if (!line.isEmpty() && !line.startsWith(QLatin1Char('#')))
            lines << line;
    return lines;
}

bool WriteFixture(const QString& path, const QStringList& lines)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        return false;
    file.write((Header + lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
    return file.error() == QFileDevice::NoError;
}

// The lines that differ, "-" for the fixture's and "+" for the live dump's,
// from a longest common subsequence of the two.
QString LineDiff(const QStringList& expected, const QStringList& actual)
{
    const qsizetype n = expected.size();
    const qsizetype m = actual.size();
    // common[i][j] is the length of the longest common subsequence of expected from i on and
    // actual from j on. The extra row and column stay 0 for an exhausted list. Filling from the
    // end lets the walk below go forwards and write the lines in order.
    std::vector<std::vector<int>> common(n + 1, std::vector<int>(m + 1, 0));
    for (qsizetype i = n - 1; i >= 0; --i)
        for (qsizetype j = m - 1; j >= 0; --j)
            common[i][j] =
                expected[i] == actual[j] ? common[i + 1][j + 1] + 1 : std::max(common[i + 1][j], common[i][j + 1]);
    QStringList out;
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < n || j < m) {
        if (i < n && j < m && expected[i] == actual[j]) {
            ++i;
            // On a tie the fixture's line goes first. For a,b,c against a,x,c the walk passes a,
            // finds 1 on both sides at b and x, writes "- b", then "+ x", and passes c. Testing j
            // == m first keeps common[i][j + 1] inside the table.
            ++j;
        } else if (i < n && (j == m || common[i + 1][j] >= common[i][j + 1])) {
            out << QStringLiteral("- ") + expected[i++];
        } else {
            out << QStringLiteral("+ ") + actual[j++];
        }
    }
    return out.join(QLatin1Char('\n'));
}

// Every windowed control of a screen, at any depth.
void CollectWindowed(const TWinControl* parent, std::vector<const TWinControl*>& out)
{
    for (const TControl* c : parent->Controls())
        if (const auto* w = dynamic_cast<const TWinControl*>(c)) {
            out.push_back(w);
            CollectWindowed(w, out);
        }
}

// Every item of a menu, at any depth.
void CollectItems(const TComponent* owner, std::vector<const TMenuItem*>& out)
{
    // Goes down only through items, as each item owns those of its submenu. An item is listed
    // before the ones below it.
    for (const TComponent* c : owner->Components())
        if (const auto* item = dynamic_cast<const TMenuItem*>(c)) {
            out.push_back(item);
            CollectItems(item, out);
        }
}

} // namespace

// Both tests run once per language, with the rows from Languages(). They work on the one
// Application and the current language, which are shared by the whole process, so each run builds
// its own tour and cleanup() takes it down.
class LayoutsTest : public QObject {
    Q_OBJECT
    static void Languages()
    {
        QTest::addColumn<QString>("language");
        for (const QString& code : Language::Available())
            QTest::newRow(qPrintable(code)) << code;
    }

private slots:
    // Qt Test calls this after every row, also when a failed check has left the test early, so the
    // next row never starts with the last one's screens or language.
    void cleanup()
    {
        EndTour();
        Language::Use(Language::Russian);
    }

    void screensMatchTheGoldenDump_data() { Languages(); }
    void screensMatchTheGoldenDump()
    {
        QFETCH(QString, language);
        // Set before StartTour, so that the screens are built in this language.
        Language::Use(language);
        const QString fixture = FixturePath(language);
        StartTour();
        const QStringList live = LayoutDump();
        // Stands before the write branch, so a tour with another number of screens is never
        // written as a fixture. Adding or removing a screen means changing this number.
        QCOMPARE(Application->Forms().size(), size_t(13));
        // Only the variable's presence counts: set to 0 or to nothing, it still writes. In this
        // mode the row passes without comparing anything.
        if (qEnvironmentVariableIsSet("QUIB_WRITE_LAYOUTS")) {
            QVERIFY2(WriteFixture(fixture, live), qPrintable(fixture));
            qInfo("wrote %s", qPrintable(fixture));
            return;
        }
        QString error;
        const QStringList golden = ReadFixture(fixture, &error);
        // Checked before the comparison; otherwise an unreadable fixture would be reported as a
        // diff with every live line added.
        QVERIFY2(error.isEmpty(), qPrintable(fixture + QStringLiteral(": ") + error));
        // The lists must agree in order as well as content. The diff, whose table grows with the
        // product of the two lengths, is computed only on a mismatch.
        if (golden != live)
            QFAIL(qPrintable(QStringLiteral("the layouts differ from %1 (- fixture, + live; after a deliberate "
                                            "change run `make layouts`):\n%2")
                                 .arg(fixture, LineDiff(golden, live))));
    }

    // The dump reads the controls; what the user sees is their widgets. The
    // two must agree at creation and after each screen has been shown.
    void everyWidgetSitsWhereItsControlSays_data() { Languages(); }
    void everyWidgetSitsWhereItsControlSays()
    {
        QFETCH(QString, language);
        Language::Use(language);
        BoxDismisser boxes; // a cue that cannot play on some screen's activation
        StartTour();
        // A failing QCOMPARE or QVERIFY2 in here returns from the lambda alone. Each caller must
        // therefore ask QTest::currentTestFailed() and return itself, or the loop would go on to
        // the next screen.
        auto check = [](const TForm* f, const char* when) {
            const QString where = f->Name() + QLatin1Char(' ') + QLatin1String(when);
            QCOMPARE(f->Window()->objectName(), f->Name());
            QCOMPARE(f->Window()->windowTitle(), f->Caption());
            QCOMPARE(f->Window()->pos(), QPoint(f->Left(), f->Top()));
            QCOMPARE(f->ClientWidget()->objectName(), f->Name() + QStringLiteral("Client"));
            std::vector<const TWinControl*> windowed;
            CollectWindowed(f, windowed);
            for (const TWinControl* w : windowed) {
                const QWidget* q = w->Widget();
                if (!q)
                    continue;
                const QString what = where + QLatin1Char(' ') + w->Name();
                QVERIFY2(q->objectName() == w->Name(), qPrintable(what + QStringLiteral(": ") + q->objectName()));
                QVERIFY2(q->geometry() == w->BoundsRect(), qPrintable(what));
                // geometry() is relative to the parent widget, so the bounds above prove the place
                // only if the widget also hangs in its parent's client widget.
                QVERIFY2(q->parentWidget() == w->Parent()->ClientWidget(), qPrintable(what));
                QVERIFY2(q->font() == w->Font().ToQFont(), qPrintable(what));
                if (const auto* b = qobject_cast<const QAbstractButton*>(q))
                    QVERIFY2(b->text() == w->Caption(), qPrintable(what + QStringLiteral(": ") + b->text()));
            }
            for (const TComponent* c : f->Components())
                if (const auto* menu = dynamic_cast<const TMainMenu*>(c)) {
                    QCOMPARE(menu->MenuBar()->objectName(), menu->Name());
                    std::vector<const TMenuItem*> items;
                    CollectItems(menu, items);
                    for (const TMenuItem* item : items) {
                        const QString what = where + QLatin1Char(' ') + item->Name();
                        QVERIFY2(item->Action()->objectName() == item->Name(), qPrintable(what));
                        QVERIFY2(item->Action()->text() == item->Caption(), qPrintable(what));
                    }
                }
        };
        // Every screen is checked before any is shown, so that a change made by showing one can't
        // pass for the state as built.
        for (const TForm* f : Application->Forms()) {
            check(f, "as built");
            if (QTest::currentTestFailed())
                return;
        }
        for (TForm* f : Application->Forms()) {
            f->Show();
            // Waits until the window is on display, so the second check reads the widgets after
            // showing has taken effect. This QVERIFY stands in the test itself and does end it.
            QVERIFY(QTest::qWaitForWindowExposed(f->Window()));
            check(f, "shown");
            if (QTest::currentTestFailed())
                return;
            f->Hide();
        }
    }
};

QUIB_TEST_MAIN(LayoutsTest)
#include "tst_layouts.moc"

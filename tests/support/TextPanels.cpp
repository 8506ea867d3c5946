/*
 * Holds the table of the gallery's texts with their expected figures and turns its rows into live
 * controls. A row stores only designer names, so the table can be read before the gallery screen
 * exists; the control accessors look their names up on Form4 at each call and so need it. Panel,
 * memo and button share one typed lookup, while the menu entry is sought in the main menu. The
 * order functions deal in panel numbers, one above the row's index, and take their range from the
 * table's size.
 */
#include "support/TextPanels.h"

#include "screens/Unit4.h"
#include "support/Support.h"

#include <algorithm>

namespace {

// FindControl casts to T, so null means either that no component has the name or that it is of
// another class. qFatal does not return, which lets callers use the result without a null check.
template <class T>
T* Control(const QString& name)
{
    T* c = FindControl<T>(Form4, name);
    if (!c)
        qFatal("the gallery has no %s of the kind the list says", qPrintable(name));
    return c;
}

} // namespace

// clang-format off
const std::vector<TextPanel>& TextPanels()
{
    // Built on the first call and kept, so references to rows stay valid. A row's place is its
    // panel number less one (the tour indexes with n - 1), so a row put in the middle renumbers
    // those after it. A row without .spoken leaves it empty, which Spoken() relies on.
    static const std::vector<TextPanel> rows{
        {.item = "N10", .panel = "Panel1", .memo = "Memo1", .button = "Button1", .buttonFirst = false,
         .caption = "Краткий словарь программера", .file = "text1.txt", .title = "Краткий словарь программиста.",
         .lines = 186, .emptyLines = 44, .longest = 59, .characters = 6141, .trailingSpace = 97, .endsEmpty = true,
         .english = {.title = "A Concise Programmer's Dictionary.", .lines = 191, .emptyLines = 44, .longest = 56, .characters = 6653, .trailingSpace = 102, .endsEmpty = true}},
        {.item = "Windows951", .panel = "Panel2", .memo = "Memo2", .button = "Button2", .buttonFirst = false,
         .caption = "Как правильно мучить Windows95", .file = "text2.txt", .title = "Как правильно мучить Windows95",
         .lines = 218, .emptyLines = 1, .longest = 67, .characters = 12067, .trailingSpace = 191, .endsEmpty = false,
         .english = {.title = "How to Torment Windows95 Properly", .lines = 209, .emptyLines = 1, .longest = 67, .characters = 12113, .trailingSpace = 0, .endsEmpty = false}},
        {.item = "Windows952", .panel = "Panel3", .memo = "Memo3", .button = "Button3", .buttonFirst = false,
         .caption = "Windows95 и секс по телефону", .file = "text3.txt", .title = "Windows95 и секс по телефону",
         .lines = 63, .emptyLines = 0, .longest = 66, .characters = 3471, .trailingSpace = 53, .endsEmpty = false,
         .english = {.title = "Windows95 and Phone Sex", .lines = 66, .emptyLines = 0, .longest = 67, .characters = 3903, .trailingSpace = 56, .endsEmpty = false}},
        {.item = "N11", .panel = "Panel4", .memo = "Memo4", .button = "Button4", .buttonFirst = false,
         .caption = "НАБЛЮДЕНИЕ ОПЫТНОГО ПОЛЬЗОВАТЕЛЯ.", .file = "text4.txt", .title = "НАБЛЮДЕНИЕ ОПЫТНОГО ПОЛЬЗОВАТЕЛЯ.",
         .lines = 61, .emptyLines = 0, .longest = 64, .characters = 2985, .trailingSpace = 43, .endsEmpty = false,
         .english = {.title = "OBSERVATIONS OF AN EXPERIENCED USER.", .lines = 63, .emptyLines = 0, .longest = 66, .characters = 3283, .trailingSpace = 45, .endsEmpty = false}},
        {.item = "SysOp1", .panel = "Panel5", .memo = "Memo5", .button = "Button5", .buttonFirst = true,
         .caption = "Диалог или \"Из-за чего спиваются SysOpы\"", .file = "text5.txt",
         .title = "Диалог или \"Из-за чего спиваются SysOpы\"",
         .lines = 135, .emptyLines = 1, .longest = 65, .characters = 5417, .trailingSpace = 131, .endsEmpty = true,
         .english = {.title = "Dialogue, or \"What Drives SysOps to Drink\"", .lines = 137, .emptyLines = 1, .longest = 65, .characters = 5943, .trailingSpace = 133, .endsEmpty = true}},
        // Latin C, p, H, C, C, c among the Cyrillic letters, and a trailing space.
        {.item = "CpHCCc1", .panel = "Panel6", .memo = "Memo6", .button = "Button6", .buttonFirst = true,
         .caption = "Единый Cтандаpт Hа Cовкового Cиcопа. ", .file = "text6.txt",
         .title = "Единый Cтандаpт Hа Cовкового Cиcопа. ",
         .lines = 86, .emptyLines = 0, .longest = 71, .characters = 3889, .trailingSpace = 84, .endsEmpty = false,
         .spoken = "Единый Стандарт На Совкового Сисопа.",
         .english = {.title = "Unified 5tandard F0r The S0viet-Issue Sys0p. ", .lines = 89, .emptyLines = 0, .longest = 63, .characters = 4325, .trailingSpace = 87, .endsEmpty = false}},
        {.item = "N12", .panel = "Panel7", .memo = "Memo7", .button = "Button7", .buttonFirst = false,
         .caption = "Вредные советы", .file = "text7.txt", .title = "Вредные советы",
         .lines = 55, .emptyLines = 6, .longest = 30, .characters = 1095, .trailingSpace = 0, .endsEmpty = false,
         .english = {.title = "Harmful Advice", .lines = 55, .emptyLines = 6, .longest = 40, .characters = 1508, .trailingSpace = 0, .endsEmpty = false}},
        {.item = "N13", .panel = "Panel8", .memo = "Memo8", .button = "Button8", .buttonFirst = true,
         .caption = "Как мир создавался", .file = "text8.txt", .title = "",
         .lines = 72, .emptyLines = 14, .longest = 62, .characters = 3009, .trailingSpace = 58, .endsEmpty = false,
         .english = {.title = "", .lines = 91, .emptyLines = 14, .longest = 57, .characters = 3861, .trailingSpace = 77, .endsEmpty = false}},
    };
    return rows;
}
// clang-format on

TMenuItem* TextPanel::Item() const
{
    // Never null on return, so a caller can chain straight on, as in Item()->Click().
    TMenuItem* i = Form4->MainMenu1->Find(item);
    if (!i)
        qFatal("the gallery's menu has no %s", qPrintable(item));
    return i;
}

TPanel* TextPanel::Panel() const
{
    return Control<TPanel>(panel);
}

TMemo* TextPanel::Memo() const
{
    return Control<TMemo>(memo);
}

TButton* TextPanel::Button() const
{
    return Control<TButton>(button);
}

QString TextPanel::Resource() const
{
    // The ":/" prefix names a Qt resource, so the path does not depend on the working folder,
    // which CueFolder changes.
    return QStringLiteral(":/texts/") + file;
}

QString TextPanel::Spoken() const
{
    if (!spoken.isEmpty())
        return spoken;
    // Trimmed because a title may end in a space. The N13 row has no title and gives its caption,
    // "Как мир создавался". The English title is not consulted, whatever the language in use.
    return (title.isEmpty() ? caption : title).trimmed();
}

// The result holds each panel number exactly once. With eight rows, {3, 9, 3, 1} gives 3, 1, 2, 4,
// 5, 6, 7, 8: the 9 is out of range and the second 3 is dropped.
QList<int> PanelOrder(const QList<int>& first)
{
    const int count = int(TextPanels().size());
    QList<int> order;
    for (int n : first)
        if (n >= 1 && n <= count && !order.contains(n))
            order << n;
    for (int n = 1; n <= count; ++n)
        if (!order.contains(n))
            order << n;
    return order;
}

QList<int> PanelsFromTheTop()
{
    // With nothing given first, the order is 1 to 8, which reversed runs from 8 down to 1.
    QList<int> order = PanelOrder();
    std::reverse(order.begin(), order.end());
    return order;
}

#pragma once
// Colours and fonts as the layouts store them, and their one mapping onto Qt.

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QString>
#include <cstdint>

// A colour: either a named system colour ($80000000 | index) or $00BBGGRR.
using TColor = std::uint32_t;

constexpr TColor clWindowText = 0x80000008;
constexpr TColor clWindow = 0x80000005;
constexpr TColor clBtnFace = 0x8000000F;
constexpr TColor clBtnShadow = 0x80000010;
constexpr TColor clBtnHighlight = 0x80000014;
constexpr TColor clInfoBk = 0x80000018;
constexpr TColor clWindowFrame = 0x80000006;
constexpr TColor clRed = 0x000000FF;

// The colour on screen: system colours come from the classic grey scheme.
QColor ToQColor(TColor colour);

enum TFontStyle : unsigned { fsBold = 1, fsItalic = 2 };
using TFontStyles = unsigned;

enum TFontCharset { DEFAULT_CHARSET = 1, ANSI_CHARSET = 0 };

struct TFont {
    QString Name = QStringLiteral("MS Sans Serif");
    int Height = -11; // negative: character height in pixels, internal leading excluded
    TFontStyles Style = 0;
    TColor Color = clWindowText;
    TFontCharset Charset = DEFAULT_CHARSET;

    QFont ToQFont() const;
};

// Sets up the look once per process: the Windows style with the classic grey
// palette, '*' as password character, tool-tip timing, and open substitutes
// for the two typefaces the layouts name.
void SetUpLook();

// The icon in the file at `path`, read when it is first drawn or measured.
QIcon DeferredFileIcon(const QString& path);

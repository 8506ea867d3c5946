#include "shell/Graphics.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPalette>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleFactory>
#include <functional>

QColor ToQColor(TColor colour)
{
    if (colour & 0x80000000u) {
        switch (colour) {
        case clWindowText: return QColor(0, 0, 0);
        case clWindow: return QColor(255, 255, 255);
        case clBtnFace: return QColor(192, 192, 192);
        case clBtnShadow: return QColor(128, 128, 128);
        case clBtnHighlight: return QColor(255, 255, 255);
        case clInfoBk: return QColor(255, 255, 225);
        case clWindowFrame: return QColor(0, 0, 0);
        default: return QColor(0, 0, 0);
        }
    }
    return QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

QFont TFont::ToQFont() const
{
    QFont f(Name);
    f.setPixelSize(Height < 0 ? -Height : qMax(1, Height * 3 / 4));
    f.setBold(Style & fsBold);
    f.setItalic(Style & fsItalic);
    f.setStyleStrategy(QFont::PreferAntialias);
    // The open substitute for the old screen font is a little wider; narrowed
    // this much, the texts' lines fit their memos as they were laid out.
    // Set either way: a font left without a stretch inherits the window's
    // narrowed one (the About box's Comic Sans MS did).
    f.setStretch(Name == QLatin1String("MS Sans Serif") ? 95 : QFont::Unstretched);
    return f;
}

namespace {

// An icon read only when it is first drawn or measured. Every menu bar asks
// for its overflow button's icon as it is built, a button that is almost
// never shown; the program's and the screens' icons are not needed before
// the first window that shows one.
class DeferredIcon : public QIconEngine {
public:
    explicit DeferredIcon(std::function<QIcon()> make)
        : make_(std::move(make))
    {
    }
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        Icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return Icon().pixmap(size, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return Icon().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return Icon().availableSizes(mode, state);
    }
    QIconEngine* clone() const override { return new DeferredIcon(*this); }

private:
    const QIcon& Icon()
    {
        if (!made_) {
            made_ = true;
            icon_ = make_();
        }
        return icon_;
    }

    std::function<QIcon()> make_;
    bool made_ = false;
    QIcon icon_;
};

class ClassicStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    QIcon standardIcon(StandardPixmap which, const QStyleOption* option, const QWidget* widget) const override
    {
        if (which == SP_ToolBarHorizontalExtensionButton && !option)
            return QIcon(new DeferredIcon([style = QPointer<QStyle>(baseStyle()), which] {
                return style ? style->standardIcon(which) : QIcon();
            }));
        return QProxyStyle::standardIcon(which, option, widget);
    }
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* ret) const override
    {
        switch (hint) {
        case SH_LineEdit_PasswordCharacter: return '*';
        case SH_ToolTip_WakeUpDelay: return 500;
        // While a tip is up (its 2500 ms), the pointer moving onto another
        // control with a hint shows that one at once: Qt waits only 20 ms
        // instead of the wake-up delay while this time runs from a tip's show.
        case SH_ToolTip_FallAsleepDelay: return 2500;
        default: return QProxyStyle::styleHint(hint, option, widget, ret);
        }
    }
};

} // namespace

void SetUpLook()
{
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"),
                               {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    QFont::insertSubstitutions(QStringLiteral("Comic Sans MS"),
                               {QStringLiteral("Comic Neue"), QStringLiteral("DejaVu Sans")});

    QApplication::setStyle(new ClassicStyle(QStyleFactory::create(QStringLiteral("Windows"))));

    QPalette p;
    const QColor face = ToQColor(clBtnFace);
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        p.setColor(group, QPalette::Window, face);
        p.setColor(group, QPalette::Button, face);
        p.setColor(group, QPalette::Base, ToQColor(clWindow));
        p.setColor(group, QPalette::AlternateBase, face);
        p.setColor(group, QPalette::WindowText, ToQColor(clWindowText));
        p.setColor(group, QPalette::Text, ToQColor(clWindowText));
        p.setColor(group, QPalette::ButtonText, ToQColor(clWindowText));
        p.setColor(group, QPalette::Light, ToQColor(clBtnHighlight));
        p.setColor(group, QPalette::Midlight, QColor(223, 223, 223));
        p.setColor(group, QPalette::Mid, ToQColor(clBtnShadow));
        p.setColor(group, QPalette::Dark, ToQColor(clBtnShadow));
        p.setColor(group, QPalette::Shadow, ToQColor(clWindowFrame));
        p.setColor(group, QPalette::Highlight, QColor(0, 0, 128));
        p.setColor(group, QPalette::HighlightedText, QColor(255, 255, 255));
        p.setColor(group, QPalette::ToolTipBase, ToQColor(clInfoBk));
        p.setColor(group, QPalette::ToolTipText, ToQColor(clWindowText));
    }
    p.setColor(QPalette::Disabled, QPalette::WindowText, ToQColor(clBtnShadow));
    p.setColor(QPalette::Disabled, QPalette::Text, ToQColor(clBtnShadow));
    p.setColor(QPalette::Disabled, QPalette::ButtonText, ToQColor(clBtnShadow));
    QApplication::setPalette(p);
}

QIcon DeferredFileIcon(const QString& path)
{
    return QIcon(new DeferredIcon([path] { return QIcon(path); }));
}

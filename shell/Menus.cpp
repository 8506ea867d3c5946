#include "shell/Menus.h"

#include "shell/Controls.h"
#include "shell/EventBoundary.h"

#include <QKeyEvent>
#include <functional>

namespace {

// A lone Alt puts the menu bar under the keyboard, as on the classic
// desktop. With a screen reader listening, Qt's accessibility bridge holds
// each key back until the screen reader has seen it and then sends it again,
// no longer marked as coming from the window system. Qt's bar watches every
// key for a lone Alt, and took those sent again for new ones: an Alt sent
// again after the real one was let go left the menus at once, and any other
// key sent again late (the screen reader still busy with it) while Alt was
// down made the Alt no longer lone; a listener could hardly ever reach the
// menus. The bar watches the window system's keys alone, which it has seen
// once already when the bridge sends them again.
class ClassicMenuBar : public QMenuBar {
public:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (IsKeySentAgain(event))
            return false;
        return QMenuBar::eventFilter(object, event);
    }

private:
    static bool IsKeySentAgain(const QEvent* event)
    {
        switch (event->type()) {
        case QEvent::ShortcutOverride:
        case QEvent::KeyPress:
        case QEvent::KeyRelease: return !event->spontaneous();
        default: return false;
        }
    }
};

} // namespace

TMainMenu::TMainMenu(TWinControl* owner, const TProps& p)
    : TComponent(owner, p.Name)
    , screen_(owner)
{
    owner->AttachMenu(this);
}

QMenuBar* TMainMenu::MenuBar() const
{
    screen_->HandleNeeded();
    return bar_;
}

QMenuBar* TMainMenu::CreateBar()
{
    if (bar_)
        return bar_;
    bar_ = new ClassicMenuBar;
    bar_->setObjectName(Name());
    bar_->setNativeMenuBar(false);
    bar_->setFont(screen_->Font().ToQFont());
    bar_->setAccessibleName(screen_->Caption()); // the screen's menu
    for (TMenuItem* i : items_)
        i->CreateOn(bar_);
    return bar_;
}

TMenuItem* TMainMenu::Find(const QString& name) const
{
    std::function<TMenuItem*(const std::vector<TMenuItem*>&)> find =
        [&](const std::vector<TMenuItem*>& items) -> TMenuItem* {
        for (TMenuItem* i : items) {
            if (i->Name() == name)
                return i;
            if (TMenuItem* f = find(i->Items()))
                return f;
        }
        return nullptr;
    };
    return find(items_);
}

TMenuItem::TMenuItem(TMainMenu* menu, const TProps& p)
    : TComponent(menu, p.Name)
    , mainMenu_(menu)
    , caption_(Translated(p.Caption))
{
    menu->items_.push_back(this);
    if (menu->bar_) {
        CreateOn(menu->bar_);
        menu->screen_->MenuChanged();
    }
}

TMenuItem::TMenuItem(TMenuItem* parent, const TProps& p)
    : TComponent(parent, p.Name)
    , mainMenu_(parent->mainMenu_)
    , caption_(Translated(p.Caption))
{
    parent->items_.push_back(this);
    if (parent->menu_)
        CreateIn(parent->menu_);
}

void TMenuItem::CreateOn(QMenuBar* bar)
{
    menu_ = bar->addMenu(caption_);
    menu_->setObjectName(Name());
    menu_->setAccessibleName(caption_);
    action_ = menu_->menuAction();
    action_->setObjectName(Name());
    for (TMenuItem* i : items_)
        i->CreateIn(menu_);
}

void TMenuItem::CreateIn(QMenu* menu)
{
    action_ = menu->addAction(caption_);
    action_->setObjectName(Name());
    QObject::connect(action_, &QAction::triggered, action_, [this] {
        if (OnClick)
            EventBoundary::Run([this] { OnClick(this); });
    });
}

QMenu* TMenuItem::Menu() const
{
    mainMenu_->screen_->HandleNeeded();
    return menu_;
}

QAction* TMenuItem::Action() const
{
    mainMenu_->screen_->HandleNeeded();
    return action_;
}

void TMenuItem::Click()
{
    if (QAction* a = Action())
        a->trigger();
}

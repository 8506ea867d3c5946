#include "shell/Menus.h"

#include "shell/Controls.h"
#include "shell/EventBoundary.h"

#include <functional>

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
    bar_ = new QMenuBar;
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

#include "shell/Menus.h"

#include "shell/Controls.h"
#include "shell/EventBoundary.h"

#include <functional>

TMainMenu::TMainMenu(TWinControl* owner, const TProps& p)
    : TComponent(owner, p.Name)
    , bar_(new QMenuBar)
{
    bar_->setObjectName(p.Name);
    bar_->setNativeMenuBar(false);
    bar_->setFont(owner->Font().ToQFont());
    bar_->setAccessibleName(owner->Caption()); // the screen's menu
    owner->AttachMenu(bar_);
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
    , caption_(p.Caption)
{
    menu_ = menu->bar_->addMenu(caption_);
    menu_->setObjectName(p.Name);
    menu_->setAccessibleName(caption_);
    action_ = menu_->menuAction();
    action_->setObjectName(p.Name);
    menu->items_.push_back(this);
    if (auto* owner = dynamic_cast<TWinControl*>(menu->Owner()))
        owner->MenuChanged();
}

TMenuItem::TMenuItem(TMenuItem* parent, const TProps& p)
    : TComponent(parent, p.Name)
    , mainMenu_(parent->mainMenu_)
    , caption_(p.Caption)
{
    action_ = parent->menu_->addAction(caption_);
    action_->setObjectName(p.Name);
    QObject::connect(action_, &QAction::triggered, action_, [this] {
        if (OnClick)
            EventBoundary::Run([this] { OnClick(this); });
    });
    parent->items_.push_back(this);
}

void TMenuItem::Click()
{
    if (action_)
        action_->trigger();
}

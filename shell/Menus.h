#pragma once
// A screen's menu bar: top items on the bar, each with its list of items
// whose OnClick runs through the event boundary.

#include "shell/Components.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>

class TWinControl;

class TMenuItem;

class TMainMenu : public TComponent {
public:
    // Owned by its screen, whose window carries the bar over the client area.
    TMainMenu(TWinControl* owner, const TProps& props);
    QMenuBar* MenuBar() const { return bar_; }
    TMenuItem* Find(const QString& name) const;

private:
    friend class TMenuItem;
    QPointer<QMenuBar> bar_;
    std::vector<TMenuItem*> items_;
};

class TMenuItem : public TComponent {
public:
    TMenuItem(TMainMenu* menu, const TProps& props); // a top item on the bar
    TMenuItem(TMenuItem* parent, const TProps& props); // an item in its list
    const QString& Caption() const { return caption_; }
    QMenu* Menu() const { return menu_; }
    QAction* Action() const { return action_; }
    const std::vector<TMenuItem*>& Items() const { return items_; }
    TNotifyEvent OnClick;
    void Click(); // as a user's choice: through the event boundary

private:
    TMainMenu* mainMenu_;
    QString caption_;
    QPointer<QMenu> menu_;
    QPointer<QAction> action_;
    std::vector<TMenuItem*> items_;
};

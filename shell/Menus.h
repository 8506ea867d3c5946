#pragma once
// A screen's menu bar: top items on the bar, each with its list of items
// whose OnClick runs through the event boundary. The bar, its menus and
// actions are made with the screen's widgets.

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
    QMenuBar* MenuBar() const;
    TMenuItem* Find(const QString& name) const;
    const std::vector<TMenuItem*>& Items() const { return items_; }

    // Internal, for the screen as it makes its widgets: the bar with every
    // item in it.
    QMenuBar* CreateBar();

private:
    friend class TMenuItem;
    TWinControl* screen_;
    QPointer<QMenuBar> bar_;
    std::vector<TMenuItem*> items_;
};

class TMenuItem : public TComponent {
public:
    TMenuItem(TMainMenu* menu, const TProps& props); // a top item on the bar
    TMenuItem(TMenuItem* parent, const TProps& props); // an item in its list
    const QString& Caption() const { return caption_; }
    QMenu* Menu() const;
    QAction* Action() const;
    const std::vector<TMenuItem*>& Items() const { return items_; }
    TNotifyEvent OnClick;
    void Click(); // as a user's choice: through the event boundary

private:
    friend class TMainMenu;
    void CreateOn(QMenuBar* bar);
    void CreateIn(QMenu* menu);

    TMainMenu* mainMenu_;
    QString caption_;
    QPointer<QMenu> menu_;
    QPointer<QAction> action_;
    std::vector<TMenuItem*> items_;
};

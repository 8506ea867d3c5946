/*
 * Keeps the ownership tree: a component enrols with its owner when constructed, and destroying an
 * owner destroys what it owns.
 */
#include "shell/Components.h"

#include "shell/Language.h"

#include <algorithm>

TComponent::TComponent(TComponent* owner, QString name)
    : name_(std::move(name))
    , owner_(owner)
{
    if (owner_)
        owner_->components_.push_back(this);
}

TComponent::~TComponent()
{
    // Components go newest first, so children of a panel go before the panel.
    while (!components_.empty()) {
        TComponent* c = components_.back();
        components_.pop_back();
        // Already off the list and without an owner, the child's destructor does not search this
        // list again.
        c->owner_ = nullptr;
        delete c;
    }
    // A component deleted before its owner takes itself off the list, or the owner would delete it
    // a second time.
    if (owner_) {
        auto& list = owner_->components_;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }
}

TComponent* TComponent::FindComponent(QStringView name) const
{
    for (TComponent* c : components_)
        if (name.compare(c->name_, Qt::CaseInsensitive) == 0)
            return c;
    return nullptr;
}

QString TComponent::Translated(const QString& text) const
{
    if (!Language::Translating())
        return text;
    const TComponent* screen = this;
    while (screen->owner_)
        screen = screen->owner_;
    return Language::Translate(screen->name_, text);
}

#pragma once

#include <QString>
#include <QVector>

namespace app {

// The main window's menu items: what rights are granted by (the caption) and
// what the menu bar is built from. Top-level menus have an empty parent.
struct MenuItem
{
    const char* controlName;
    const char* caption;
    const char* parent; // control name of the menu it sits in; "" for the menu bar
    const char* shortcut;
    bool hidden = false;
};

const QVector<MenuItem>& MenuCatalogue();

// "Reports" for names beginning RPT (any letter case); "Menu" for those
// beginning MNU and every other item of the catalogue but separators; else
// empty: only those are subject to rights.
QString RightsType(const QString& controlName);

} // namespace app

#pragma once

#include <QString>

namespace app {

// Users and their rights as the login and administration windows keep them.

// The next user number: 1000 for the first, then the largest plus one.
int NextLoginId();
bool LoginNameExists(const QString& name);

// Adds an active user with a hashed password, numbered `id` or, when -1,
// the next login number. Returns the number.
int CreateLogin(const QString& name, const QString& password, int id = -1);

// Adds a user who holds every menu and report right (the "Login" item
// included) and, when the grantable catalogue is empty, fills it from the
// main window's menu items. One transaction. Returns the new number.
int CreateAdministrator(const QString& name, const QString& password);

// Rewrites the grantable catalogue (menuname) from the main window's items.
void RebuildMenuCatalogue();

} // namespace app

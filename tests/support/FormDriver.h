/*
 * Finds a form's controls by object name and acts on them as a user would; every helper goes
 * through child.
 */
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

// Small helpers to drive a real form by its controls' names.
namespace testing {

template <class T> T* child(QWidget* form, const char* name)
{
    T* w = form->findChild<T*>(QString::fromLatin1(name));
    // qFatal aborts the whole process instead of failing one test, so a misspelled name never
    // yields a null to dereference.
    if (!w)
        qFatal("no control named %s", name);
    return w;
}

inline void setText(QWidget* form, const char* name, const QString& text)
{
    child<QLineEdit>(form, name)->setText(text);
}

inline QString text(QWidget* form, const char* name)
{
    return child<QLineEdit>(form, name)->text();
}

inline void click(QWidget* form, const char* name)
{
    child<QPushButton>(form, name)->click();
}

inline void choose(QWidget* form, const char* name, const QString& entry)
{
    auto* combo = child<QComboBox>(form, name);
    combo->setCurrentIndex(combo->findText(entry));
}

} // namespace testing

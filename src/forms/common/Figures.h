#pragma once

#include "core/Numbers.h"

#include <QLineEdit>
#include <QVariant>

namespace forms {

// The readings the figure-keeping windows use on their field texts.
inline double lenient(const QString& text)
{
    return core::lenientNumber(text);
}

inline double strict(const QString& text)
{
    return core::strictNumber(text);
}

inline QString figure(double value)
{
    return core::numberText(value);
}

// A stored value as a field shows it: a number in its shortest form, a
// null as the empty text.
inline QString valueText(const QVariant& v)
{
    if (v.isNull())
        return {};
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float)
        return core::numberText(v.toDouble());
    return v.toString();
}

inline QLineEdit* readOnly(QLineEdit* e)
{
    e->setReadOnly(true);
    return e;
}

} // namespace forms

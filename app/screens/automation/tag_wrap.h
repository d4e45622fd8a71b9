#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace orvo {

// Texts as small rounded tags (field fill, border outline, normal text), 6 apart, wrapping onto
// further lines. Each tag is a plain-text label named "tag".
QWidget* tagWrap(const QStringList& texts, const QString& objectName, QWidget* parent);

}  // namespace orvo

#pragma once

#include "widgets/views/wrap_button.h"

#include <QString>

namespace orvo {

// A stadium-shaped chip (filters, choices, tags): the label, an optional leading icon; when
// checkable, the checked chip takes the accent tint. Narrower than its label (a long choice in a
// narrow form), it wraps the label onto more lines rather than cutting it.
class Chip : public WrapButton {
    Q_OBJECT
public:
    explicit Chip(const QString& text, QWidget* parent = nullptr);
    Chip(const QString& text, const QString& iconName, QWidget* parent = nullptr);

    void setIconName(const QString& iconName);
    QString iconName() const { return m_iconName; }

private:
    QString m_iconName;
};

}  // namespace orvo

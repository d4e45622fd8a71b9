#pragma once

#include <QWidget>

#include <functional>

class QToolButton;

namespace orvo {

// The header of a line-item editor: "rec.items" in small bold muted text and, at the right, the
// "rec.addItem" text button with an add icon.
class LineItemsHeader : public QWidget {
    Q_OBJECT
public:
    explicit LineItemsHeader(QWidget* parent = nullptr);

Q_SIGNALS:
    void addClicked();
};

// The delete button of a line card: a red outlined bin.
QToolButton* makeDeleteLineButton(QWidget* parent, std::function<void()> onClick);

}  // namespace orvo

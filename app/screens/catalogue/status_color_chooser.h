#pragma once

// The status form's own colour chooser, opened over the form: the eight swatches (grey first,
// drawn by the shared ColorSwatchRow), a preview square and a "#RRGGBB" text field. It makes no
// pattern check: Save closes with the field's text, trimmed, whatever it holds.

#include <QString>
#include <QWidget>

class QLabel;
class QLineEdit;

namespace orvo {

class ColorSwatchRow;

class StatusColorChooser : public QWidget {
    Q_OBJECT
public:
    explicit StatusColorChooser(const QString& color, QWidget* parent = nullptr);

    QLineEdit* textField() const { return m_text; }
    ColorSwatchRow* swatchRow() const { return m_swatches; }

private:
    void render();

    ColorSwatchRow* m_swatches;
    QLabel* m_preview;
    QLineEdit* m_text;
};

}  // namespace orvo

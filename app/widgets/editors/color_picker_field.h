#pragma once

// A compact colour chooser for form dialogs: the palette's swatches, and under them a hex text
// field ("Color (hex)", hint "#RRGGBB") with a small dot of the owner's current colour in front.
//
// The field never holds the colour itself: the owner keeps the text that changed() reports and
// hands it back with setColor(), which moves the swatch ring and the dot but never rewrites what
// the user is typing. changed() reports only valid colours: a swatch's entry as the palette
// writes it, or a typed text that matches "#?" and six hexadecimal digits, as "#" and six
// upper-case digits.

#include <QString>
#include <QStringList>
#include <QWidget>

#include <optional>

class QAction;
class QLineEdit;

namespace orvo {

class ColorSwatchRow;

class ColorPickerField : public QWidget {
    Q_OBJECT
public:
    ColorPickerField(const QString& color, const QStringList& palette, QWidget* parent = nullptr);

    // A typed colour text as changed() reports it: trimmed, "#" put in front when missing, digits
    // upper-cased; nothing when it is not "#?" and six hexadecimal digits.
    static std::optional<QString> normalised(const QString& typed);

    // The owner's colour, valid or not: the ring and the dot follow it, the text does not.
    void setColor(const QString& color);
    const QString& color() const { return m_color; }
    QLineEdit* hexEdit() const { return m_hex; }
    ColorSwatchRow* swatchRow() const { return m_swatches; }

Q_SIGNALS:
    void changed(const QString& color);

protected:
    void changeEvent(QEvent* event) override;

private:
    void paintDot();

    QString m_color;
    ColorSwatchRow* m_swatches;
    QLineEdit* m_hex;
    QAction* m_dot;
};

}  // namespace orvo

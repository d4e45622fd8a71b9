#pragma once

// The website builder's small controls: a section with a capitalised title, a labelled text field,
// a switch row, a labelled dropdown, the code editor, a tab button and the status badge. The
// collapsible boxes are the kit's ExpandableCard.

#include <QAbstractButton>
#include <QColor>
#include <QList>
#include <QString>
#include <QVariant>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QVBoxLayout;
class QsciScintilla;

namespace orvo::website {

// A title in small bold muted capitals, an optional icon in the accent colour before it, and the
// content below.
class Section : public QWidget {
    Q_OBJECT
public:
    Section(const QString& title, const QString& icon, QWidget* parent = nullptr);
    QVBoxLayout* content() const { return m_content; }
    void setTitle(const QString& title);

private:
    QLabel* m_title;
    QVBoxLayout* m_content;
};

struct LabeledFieldOptions {
    QString hint;
    QString prefix;   // shown in a fixed-width font before the text ("/")
    int lines = 1;    // more than one: a multi-line field
    bool numeric = false;
};
inline LabeledFieldOptions fieldOptions(QString hint = {}, QString prefix = {}, int lines = 1, bool numeric = false)
{
    return LabeledFieldOptions{std::move(hint), std::move(prefix), lines, numeric};
}

// A small muted label above a dense filled text field (one line or several).
class LabeledField : public QWidget {
    Q_OBJECT
public:
    LabeledField(const QString& label, const LabeledFieldOptions& options, QWidget* parent = nullptr);

    QString text() const;
    // Sets the text without reporting it as typed.
    void setText(const QString& text);
    void setLabel(const QString& label);
    void setHint(const QString& hint);
    // The field itself (a QLineEdit for one line, a QPlainTextEdit otherwise).
    QWidget* editor() const;
    QLineEdit* lineEdit() const { return m_line; }
    QPlainTextEdit* textEdit() const { return m_multi; }

Q_SIGNALS:
    // The text as the user changed it.
    void edited(const QString& text);

private:
    QLabel* m_label;
    QLineEdit* m_line = nullptr;
    QPlainTextEdit* m_multi = nullptr;
};

// A switch row: the label beside the switch; a click anywhere on the row flips it.
QCheckBox* toggle(const QString& label, const QString& objectName, QWidget* parent);

// A switch whose label wraps (long labels in narrow dialogs); a click on the label flips it too.
class ToggleRow : public QWidget {
    Q_OBJECT
public:
    ToggleRow(const QString& label, const QString& objectName, QWidget* parent = nullptr);
    QCheckBox* box() const { return m_box; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QCheckBox* m_box;
    QLabel* m_label;
};

// A small label above a bordered dropdown that fills the width; entries are (value, shown text).
class Dropdown : public QWidget {
    Q_OBJECT
public:
    using Entry = std::pair<QVariant, QString>;
    Dropdown(const QString& label, QWidget* parent = nullptr);

    // Replaces the entries and selects `current` (nothing selected when it is not among them).
    void setEntries(const QList<Entry>& entries, const QVariant& current);
    void setLabel(const QString& label);
    QVariant value() const;
    QComboBox* comboBox() const { return m_box; }

Q_SIGNALS:
    // The user chose an entry; an invalid QVariant when no entry is chosen.
    void chosen(const QVariant& value);

private:
    QLabel* m_label;
    QComboBox* m_box;
};

// A plain code editor: fixed-width 12.5 pt type with a line height of 1.5, no colouring of the
// code, the theme's colours, and a hint drawn over it while it is empty. It fills the height it is
// given.
class CodeField : public QWidget {
    Q_OBJECT
public:
    explicit CodeField(const QString& hint, QWidget* parent = nullptr);

    QString text() const;
    // Sets the text without reporting it as typed.
    void setText(const QString& text);
    QString hint() const;
    bool hintShown() const;
    QsciScintilla* editor() const { return m_editor; }

Q_SIGNALS:
    void edited(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void applyTheme();
    void refreshHint();

    QsciScintilla* m_editor;
    QLabel* m_hint;
    bool m_filling = false;
};

// A tab: icon and label; the selected one bold in the accent colour on a 12 % accent tint.
class TabBtn : public QAbstractButton {
    Q_OBJECT
public:
    TabBtn(const QString& icon, const QString& label, QWidget* parent = nullptr);
    void setLabel(const QString& label);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_icon;
};

// A small status label: its text in capitals, 9.5 bold with 0.4 letter spacing, in a fully
// rounded pill of its own background colour.
class StatusBadge : public QWidget {
    Q_OBJECT
public:
    StatusBadge(const QString& label, QColor background, QColor foreground, QWidget* parent = nullptr);
    void set(const QString& label, QColor background, QColor foreground);
    QString label() const { return m_label; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont badgeFont() const;
    QString m_label;
    QColor m_background;
    QColor m_foreground;
};

// The badges of the pages: home (amber), published (green), draft (slate).
enum class PageBadge { home, published, draft };
StatusBadge* pageBadge(PageBadge kind, QWidget* parent);
void setPageBadge(StatusBadge* badge, PageBadge kind);

}  // namespace orvo::website

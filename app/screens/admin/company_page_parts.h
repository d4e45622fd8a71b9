#pragma once

// The pieces the company profile and settings pages are drawn with: a card, its title, a muted
// wrapping line, a multi-line editor of a given height, fields that stand side by side where
// there is room and one under the other where there is not.

#include <QString>
#include <QWidget>

class QBoxLayout;
class QLabel;
class QPlainTextEdit;
class QVBoxLayout;

namespace orvo {

// A card surface named `name`; its column (padding 16, spacing 12) is `column`.
QWidget* companyCard(const QString& name, QVBoxLayout*& column, QWidget* parent);
// A semi-bold title line of a card.
QLabel* companyCardTitle(const QString& text, const QString& name, QWidget* parent);
// A wrapping plain-text line, muted, `px` large.
QLabel* companyMutedLine(const QString& text, const QString& name, qreal px, QWidget* parent);
// A plain-text editor `minLines` to `maxLines` lines high; Tab moves on rather than typing a tab.
QPlainTextEdit* companyLinesEdit(const QString& text, const QString& name, int minLines, int maxLines, QWidget* parent);

// Captioned fields side by side, sharing the width; under `narrowWidth` one above the other.
class CompanyFieldRow : public QWidget {
    Q_OBJECT
public:
    CompanyFieldRow(const QList<QWidget*>& fields, QWidget* parent = nullptr, int narrowWidth = 480);
    bool isStacked() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QBoxLayout* m_row;
    int m_narrowWidth;
};

}  // namespace orvo

#pragma once

#include "widgets/views/clickable_row.h"

#include <QColor>
#include <QString>

class QBoxLayout;
class QFrame;
class QLabel;
class QScrollArea;
class QVBoxLayout;

namespace orvo {

class ElidedLabel;

// A row of the template library's lists (the browser's categories, the preview's pages): an icon
// and one line of text cut with an ellipsis. The chosen row lies on a light blue background;
// with a strong choice its text turns bold and blue as well.
class TemplateListRow : public ClickableRow {
    Q_OBJECT
public:
    TemplateListRow(const QString& key, bool strongChoice, QWidget* parent = nullptr);

    const QString& key() const { return m_key; }
    void setIcon(const QString& glyph, const QColor& colour);
    void setText(const QString& text);
    QString text() const;
    void setChosen(bool chosen);
    bool isChosen() const { return m_chosen; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void restyle();

    QString m_key;
    bool m_strong;
    bool m_chosen = false;
    QLabel* m_icon;
    ElidedLabel* m_text;
};

// A column of rows that scrolls, and the 1-pixel divider after it, both added to `into`. Rows go
// before the column's last item (a stretch).
struct TemplateListColumn {
    QScrollArea* area = nullptr;
    QVBoxLayout* rows = nullptr;
    QFrame* divider = nullptr;
};
TemplateListColumn addTemplateListColumn(QBoxLayout* into, QWidget* parent, const QString& name);

}  // namespace orvo

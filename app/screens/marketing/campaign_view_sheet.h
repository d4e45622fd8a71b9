#pragma once

// One campaign in a sheet: its name and status, its type and budget, its schedule, its
// description, its target audience (interests as pills) and its goals; an Edit button for a user
// who may edit campaigns, which closes the sheet with the text "edit".

#include <QJsonObject>
#include <QList>
#include <QWidget>

#include <utility>

class QBoxLayout;
class QLabel;
class QVBoxLayout;

namespace orvo {

class CampaignViewSheet : public QWidget {
    Q_OBJECT
public:
    CampaignViewSheet(QJsonObject campaign, bool canEdit, QWidget* parent = nullptr);

    // Whether a sheet of this width puts each label over its value (a narrow window) instead of
    // in a column of 170 beside it.
    static bool stacksLines(int sheetWidth);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QVBoxLayout* section(QVBoxLayout* column, const QString& name, const QString& title);
    // One label and value line of a section.
    void kv(QVBoxLayout* section, const QString& label, QWidget* value);
    void kv(QVBoxLayout* section, const QString& label, const QString& value);
    static void placeLine(QBoxLayout* line, QLabel* label, bool stacked);
    void addAudience(QVBoxLayout* column);
    void addGoals(QVBoxLayout* column);

    QJsonObject m_campaign;
    QList<std::pair<QBoxLayout*, QLabel*>> m_lines;
};

}  // namespace orvo

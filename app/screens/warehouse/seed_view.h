#pragma once
// The seed-from-products dialog's body, drawn from a SeedState. It closes its dialog with the
// reply's data object after a successful seed.
#include <QWidget>

class QBoxLayout;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

namespace orvo {

class BusyButton;
class SeedState;

class SeedView : public QWidget {
    Q_OBJECT
public:
    SeedView(SeedState* state, const QString& warehouseName, QWidget* parent = nullptr);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void render();
    void renderRows();
    QWidget* makeRow(const class QJsonObject& row, QWidget* parent);
    void onAdd();

    SeedState* m_state;
    QStackedWidget* m_body;
    QBoxLayout* m_searchRow;
    QLabel* m_message;
    QLineEdit* m_search;
    QComboBox* m_category;
    QCheckBox* m_selectAll;
    QPushButton* m_hideExisting;
    QPushButton* m_hideInactive;
    QLabel* m_count;
    QWidget* m_rows;
    QVBoxLayout* m_rowsColumn;
    BusyButton* m_add;
    bool m_narrow = false;  // the rows' pills go under the name
};

}  // namespace orvo

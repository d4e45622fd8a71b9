#pragma once

// The read-only view of one sales record (a request, an order, a delivery or a payment
// transaction). Inside a dialog of openFormRoute it draws itself in a DialogShell; anywhere else
// it is a page with its own title bar. It has no actions.

#include "screens/sales/record_detail_state.h"

#include <QCoroTask>
#include <QString>
#include <QWidget>

class QBoxLayout;
class QVBoxLayout;

namespace orvo {

class RecordDetailScreen : public QWidget {
    Q_OBJECT
public:
    // `kind`: the record kind's path segment; `title`: the record's number as the caller has it.
    // Starts the load at once.
    RecordDetailScreen(const QString& kind, qint64 id, const QString& title, QWidget* parent = nullptr);

    RecordDetailState* state() const { return m_state; }
    bool isHostedInDialog() const { return m_hosted; }

private:
    void render();
    QWidget* buildSections(const QList<DetailSection>& sections);

    RecordDetailState* m_state;
    bool m_hosted;
    QVBoxLayout* m_bodyLayout = nullptr;
    QWidget* m_content = nullptr;
};

// Opens the view of a record in a dialog 800 wide that a click outside closes, as high as its
// content; completes when it is closed.
[[nodiscard]] QCoro::Task<> openRecordDetail(QWidget* context, QString kind, qint64 id, QString title);

}  // namespace orvo

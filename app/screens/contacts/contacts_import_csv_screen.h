#pragma once

// The CSV import page: a full page pushed over a contact list. The user picks a CSV or TXT file,
// has it read, checks and edits the rows in a preview and imports the selected ones; the page
// closes with true after a successful import. It also saves a sample file.

#include <QCoroTask>
#include <QJsonObject>
#include <QWidget>

#include <optional>

class QBoxLayout;
class QLabel;
class QPushButton;

namespace orvo {

class BusyButton;
class ContactsImportCsvState;
class ElidedLabel;
class FlowLayout;
class ResponsiveTable;

class ContactsImportCsvScreen : public QWidget {
    Q_OBJECT
public:
    // `contactType` "lead" or "customer": the type every imported contact gets.
    explicit ContactsImportCsvScreen(QString contactType, QWidget* parent = nullptr);

    ContactsImportCsvState* state() const { return m_state; }
    ResponsiveTable* table() const { return m_table; }

    // The page's title key.
    static QString titleKey(const QString& contactType);

    [[nodiscard]] QCoro::Task<> pickFile();
    [[nodiscard]] QCoro::Task<> downloadSample();
    [[nodiscard]] QCoro::Task<> editRow(int index);
    [[nodiscard]] QCoro::Task<> importRows();
    void processFile();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QWidget* buildInstructions();
    QWidget* buildUpload();
    QWidget* buildResults();
    void render();
    void renderTable();
    QList<QJsonObject> tableRows() const;
    void arrangeCards();

    ContactsImportCsvState* m_state;
    QBoxLayout* m_cards = nullptr;
    QWidget* m_chipsBox = nullptr;
    FlowLayout* m_chips = nullptr;
    QPushButton* m_dropZone = nullptr;
    QWidget* m_fileLine = nullptr;
    ElidedLabel* m_fileName = nullptr;
    BusyButton* m_process = nullptr;
    QWidget* m_banner = nullptr;
    QWidget* m_results = nullptr;
    QLabel* m_summary = nullptr;
    BusyButton* m_import = nullptr;
    ResponsiveTable* m_table = nullptr;
    QString m_columnsFor;  // the definitions the table's columns were made for
};

// Pushes the import page over the window of `context`; true after a successful import.
[[nodiscard]] QCoro::Task<bool> openContactsImportCsv(QWidget* context, QString contactType);

}  // namespace orvo

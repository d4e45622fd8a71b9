// A search picker from the keyboard: Down from the search field into the results, Up back, Enter
// chooses, Escape closes with nothing.

#include "app_fixture.h"
#include "task_runner.h"

#include "widgets/dialogs/modal_layer.h"
#include "widgets/pickers/picker_row.h"
#include "widgets/pickers/pickers.h"

#include <QApplication>
#include <QLineEdit>
#include <QtTest>

#include <algorithm>

using namespace orvo;

using Keys = QList<int>;

class PickerKeysTest : public QObject {
    Q_OBJECT
    test::DevServer m_server;

private Q_SLOTS:
    void initTestCase() { QVERIFY2(m_server.start(), qPrintable(m_server.error())); }
    void init() { QVERIFY(test::resetAndSignIn(m_server)); }

    void keys_data()
    {
        QTest::addColumn<Keys>("keys");
        QTest::addColumn<int>("chosenRow");  // -1: closed without a product
        QTest::newRow("down, enter: the first") << Keys{Qt::Key_Down, Qt::Key_Return} << 0;
        QTest::newRow("down down enter: the second") << Keys{Qt::Key_Down, Qt::Key_Down, Qt::Key_Return} << 1;
        QTest::newRow("down down up enter: the first") << Keys{Qt::Key_Down, Qt::Key_Down, Qt::Key_Up, Qt::Key_Return} << 0;
        QTest::newRow("enter in the search field: the first") << Keys{Qt::Key_Return} << 0;
        QTest::newRow("escape in the search field") << Keys{Qt::Key_Escape} << -1;
        QTest::newRow("escape on a row") << Keys{Qt::Key_Down, Qt::Key_Escape} << -1;
        // Up from the first row goes back to the field; Enter there chooses the first again.
        QTest::newRow("down up enter") << Keys{Qt::Key_Down, Qt::Key_Up, Qt::Key_Return} << 0;
    }

    void keys()
    {
        QFETCH(Keys, keys);
        QFETCH(int, chosenRow);
        auto window = test::makeWindow({1200, 800});
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        auto task = pickContact(window.get());
        ModalLayer* layer = ModalLayer::topmost(window.get());
        QVERIFY(layer);
        auto* search = layer->findChild<QLineEdit*>(QStringLiteral("pickerSearch"));
        TRY_FOCUS(static_cast<QWidget*>(search));
        // Rows a layout takes in are shown on the next pass of the event loop; until then they
        // cannot take the focus.
        QTRY_VERIFY(layer->findChildren<PickerRow*>().size() >= 2
                    && std::ranges::all_of(layer->findChildren<PickerRow*>(), [](PickerRow* row) { return row->isVisible(); }));
        QStringList titles;
        for (PickerRow* row : layer->findChildren<PickerRow*>())
            titles.append(row->title());
        for (int key : keys)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
        const std::optional<PickedContact> picked = test::runTask(std::move(task));
        QCOMPARE(picked.has_value(), chosenRow >= 0);
        if (picked)
            QCOMPARE(picked->name, titles.at(chosenRow));
    }
};

QTEST_MAIN(PickerKeysTest)
#include "test_picker_keys.moc"

#pragma once

#include <QObject>
#include <QString>

#include <memory>

class QLocalServer;
class QLockFile;

namespace orvo::runner {

// One running copy of the program per user. The first copy claims a local socket in the user's
// runtime folder and listens on it; a later copy finds it there, asks it to bring its window
// forward, and ends (so there is never a second tray icon or a second round of polling).
class SingleInstance : public QObject {
    Q_OBJECT
public:
    // `name`: the socket's path (tests give their own); by default one per user.
    explicit SingleInstance(QString name = defaultName(), QObject* parent = nullptr);
    ~SingleInstance() override;

    static QString defaultName();

    // True when this process is now the running copy. False when another copy runs: it has been
    // asked to show its window, and this one should end.
    bool claim(int timeoutMs = 2000);

Q_SIGNALS:
    // A later copy asked this one to show its window.
    void activationRequested();

private:
    bool askRunningCopy(int timeoutMs);
    void onConnection();

    QString m_name;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer* m_server = nullptr;
};

}  // namespace orvo::runner

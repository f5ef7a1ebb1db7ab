#pragma once
// Keeps the program to one running copy per user. The first copy listens
// on a local socket; a later copy connects, hands over its command-line
// arguments and ends. Works the same under X11 and Wayland, where windows
// of other programs cannot be looked up by title.

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

class QLocalServer;
class QLocalSocket;

class CSingleInstance : public QObject {
    Q_OBJECT
public:
    // serverName: a full socket path or a plain name (Qt places it).
    explicit CSingleInstance(QString serverName, QObject* parent = nullptr);
    ~CSingleInstance() override;

    // The socket of this user: in $XDG_RUNTIME_DIR (private to the user)
    // when there is one, else in the temporary directory with the user id.
    static QString DefaultServerName();

    // True when a running copy took the arguments (this copy should end).
    bool HandToRunningCopy(const QStringList& arguments, int timeoutMs = 3000);
    // Starts listening so later copies find this one. A socket left behind
    // by a copy that died is replaced. False when no socket could be made.
    bool Listen();
    bool IsListening() const;
    const QString& ServerName() const { return m_serverName; }

signals:
    // A later copy started with these arguments.
    void argumentsReceived(const QStringList& arguments);

private:
    void OnNewConnection();
    void OnReadyRead(QLocalSocket* socket);
    void OnDisconnected(QLocalSocket* socket);

    QString m_serverName;
    QLocalServer* m_pServer = nullptr;
};

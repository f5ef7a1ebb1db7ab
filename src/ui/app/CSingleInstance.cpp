#include "ui/app/CSingleInstance.h"

#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>

#include <unistd.h>

namespace {

// A message: the magic line, then every argument ended by a zero byte.
const QByteArray kMagic("VX380-ARGS\n");
// Nobody hands over more than this; a longer message is not ours.
constexpr qint64 kMaxMessage = 64 * 1024;

const char kBufferProperty[] = "vx380Buffer";

} // namespace

CSingleInstance::CSingleInstance(QString serverName, QObject* parent)
    : QObject(parent), m_serverName(std::move(serverName))
{
}

CSingleInstance::~CSingleInstance()
{
    if (m_pServer)
        m_pServer->close();
}

QString CSingleInstance::DefaultServerName()
{
    QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QDir(runtime).exists())
        return runtime + "/vx380.socket";
    return QDir::tempPath() + "/vx380-" + QString::number(getuid()) + ".socket";
}

bool CSingleInstance::HandToRunningCopy(const QStringList& arguments, int timeoutMs)
{
    // A socket of another user (in a shared temporary directory) is not our
    // first copy; handing it our file names would tell them where we work.
    QFileInfo file(m_serverName);
    if (file.isAbsolute() && file.exists() && file.ownerId() != getuid())
        return false;
    QLocalSocket socket;
    socket.connectToServer(m_serverName);
    if (!socket.waitForConnected(timeoutMs))
        return false;
    QByteArray message = kMagic;
    for (const QString& argument : arguments) {
        message += argument.toUtf8();
        message += '\0';
    }
    if (message.size() > kMaxMessage)
        message = kMagic; // still bring the first copy forward
    socket.write(message);
    bool written = true;
    while (written && socket.bytesToWrite() > 0)
        written = socket.waitForBytesWritten(timeoutMs);
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(timeoutMs);
    // A copy answered; even if the write failed it is there, so this one ends.
    return true;
}

bool CSingleInstance::Listen()
{
    if (m_pServer && m_pServer->isListening())
        return true;
    delete m_pServer;
    m_pServer = new QLocalServer(this);
    m_pServer->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_pServer, &QLocalServer::newConnection, this, &CSingleInstance::OnNewConnection);
    if (m_pServer->listen(m_serverName))
        return true;
    if (m_pServer->serverError() == QAbstractSocket::AddressInUseError) {
        // Nobody answered HandToRunningCopy, so the socket is left over.
        QLocalServer::removeServer(m_serverName);
        if (m_pServer->listen(m_serverName))
            return true;
    }
    return false;
}

bool CSingleInstance::IsListening() const
{
    return m_pServer && m_pServer->isListening();
}

void CSingleInstance::OnNewConnection()
{
    while (QLocalSocket* socket = m_pServer->nextPendingConnection()) {
        socket->setProperty(kBufferProperty, QByteArray());
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { OnReadyRead(socket); });
        connect(socket, &QLocalSocket::disconnected, this,
                [this, socket] { OnDisconnected(socket); });
        // Data may already be there, or the peer may already be gone.
        OnReadyRead(socket);
        if (socket->state() == QLocalSocket::UnconnectedState)
            OnDisconnected(socket);
    }
}

void CSingleInstance::OnReadyRead(QLocalSocket* socket)
{
    QVariant stored = socket->property(kBufferProperty);
    if (!stored.isValid())
        return;
    QByteArray buffer = stored.toByteArray() + socket->readAll();
    if (buffer.size() > kMaxMessage) {
        socket->setProperty(kBufferProperty, QVariant());
        socket->abort();
        socket->deleteLater();
        return;
    }
    socket->setProperty(kBufferProperty, buffer);
}

void CSingleInstance::OnDisconnected(QLocalSocket* socket)
{
    QVariant stored = socket->property(kBufferProperty);
    if (!stored.isValid())
        return; // handled already, or refused
    QByteArray buffer = stored.toByteArray() + socket->readAll();
    socket->setProperty(kBufferProperty, QVariant());
    socket->deleteLater();
    if (buffer.size() > kMaxMessage || !buffer.startsWith(kMagic))
        return;
    QStringList arguments;
    QByteArray rest = buffer.mid(kMagic.size());
    qsizetype start = 0;
    for (qsizetype i = 0; i < rest.size(); ++i) {
        if (rest[i] == '\0') {
            arguments << QString::fromUtf8(rest.mid(start, i - start));
            start = i + 1;
        }
    }
    emit argumentsReceived(arguments);
}

// Prints what a running program shows to screen readers, read over AT-SPI,
// so that end-to-end scripts can check the rows and texts on screen without
// reading pixels. Usage: e2e_atspi_dump <pid> [rows]
//
// One line per node on screen: two spaces per level, the role, then the name
// in brackets, then where it is. A table is printed as its column titles and its rows instead
// of its cells:
//     table [Files] @ 400 300
//       column: Name @ 300 120
//       column: Size @ 500 120
//       row: a.txt | 3 @ 300 140
// where " @ x y" is the centre of the node, of the column's title or of the
// row's first cell on the screen. Given `rows`, only the first that many rows
// of each table are printed (a long list is read row by row, slowly). The
// window that takes the keys is marked " {active}" after its name: a script
// waits for it before pressing a key, as the program takes the focus a moment
// after the X server gives it.
// Exit status 1 when the program is not (yet) on the accessibility bus.

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QDBusVariant>
#include <QStringList>
#include <QTextStream>

#include <algorithm>
#include <cstdio>

namespace {

struct Node {
    QString service;
    QString path;
};

constexpr auto kAccessible = "org.a11y.atspi.Accessible";
constexpr auto kTable = "org.a11y.atspi.Table";
constexpr int kStateActive = 1;
constexpr int kStateShowing = 25;

QDBusConnection bus()
{
    static QDBusConnection connection = [] {
        QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.a11y.Bus"),
            QStringLiteral("/org/a11y/bus"), QStringLiteral("org.a11y.Bus"),
            QStringLiteral("GetAddress"));
        QDBusReply<QString> address = QDBusConnection::sessionBus().call(call);
        return QDBusConnection::connectToBus(address.value(), QStringLiteral("a11y"));
    }();
    return connection;
}

QDBusMessage callOn(
    const Node &node, const char *interface, const char *method, const QVariantList &args = {})
{
    QDBusMessage call = QDBusMessage::createMethodCall(
        node.service, node.path, QLatin1String(interface), QLatin1String(method));
    call.setArguments(args);
    return bus().call(call, QDBus::Block, 5000);
}

QVariant property(const Node &node, const char *interface, const char *name)
{
    QDBusMessage reply = callOn(node, "org.freedesktop.DBus.Properties", "Get",
        { QLatin1String(interface), QLatin1String(name) });
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return {};
    return reply.arguments().first().value<QDBusVariant>().variant();
}

Node readReference(const QDBusArgument &arg)
{
    Node node;
    QDBusObjectPath path;
    arg.beginStructure();
    arg >> node.service >> path;
    arg.endStructure();
    node.path = path.path();
    return node;
}

QList<Node> children(const Node &node)
{
    QList<Node> out;
    QDBusMessage reply = callOn(node, kAccessible, "GetChildren");
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return out;
    const auto arg = reply.arguments().first().value<QDBusArgument>();
    arg.beginArray();
    while (!arg.atEnd())
        out.append(readReference(arg));
    arg.endArray();
    return out;
}

QString firstString(const QDBusMessage &reply)
{
    return reply.arguments().isEmpty() ? QString() : reply.arguments().first().toString();
}

bool hasState(const Node &node, int state)
{
    QDBusMessage reply = callOn(node, kAccessible, "GetState");
    if (reply.arguments().isEmpty())
        return false;
    QList<uint> words;
    const auto arg = reply.arguments().first().value<QDBusArgument>();
    arg >> words;
    return !words.isEmpty() && (words.first() & (1u << state));
}

bool isShowing(const Node &node)
{
    return hasState(node, kStateShowing);
}

// " @ x y": the centre of the node on the screen, where a script clicks it.
QString centre(const Node &node)
{
    QDBusMessage reply = callOn(node, "org.a11y.atspi.Component", "GetExtents", { uint(0) });
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return {};
    int x = 0, y = 0, w = 0, h = 0;
    const auto arg = reply.arguments().first().value<QDBusArgument>();
    arg.beginStructure();
    arg >> x >> y >> w >> h;
    arg.endStructure();
    return QStringLiteral(" @ %1 %2").arg(x + w / 2).arg(y + h / 2);
}

QString oneLine(QString text)
{
    return text.replace(u'\n', u' ');
}

// How many rows of a table to print; all when negative.
int rowLimit = -1;

void printTable(QTextStream &out, const Node &table, const QString &indent)
{
    int rows = property(table, kTable, "NRows").toInt();
    if (rowLimit >= 0)
        rows = std::min(rows, rowLimit);
    const int columns = property(table, kTable, "NColumns").toInt();
    // The column titles come first among the table's children, hidden ones
    // included (after a corner cell when there are row titles).
    for (int i = 0; i <= columns; ++i) {
        QDBusMessage reply = callOn(table, kAccessible, "GetChildAtIndex", { i });
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
            continue;
        const Node title = readReference(reply.arguments().first().value<QDBusArgument>());
        if (firstString(callOn(title, kAccessible, "GetRoleName"))
            != QLatin1String("column header"))
            continue;
        out << indent << "column: " << oneLine(property(title, kAccessible, "Name").toString())
            << (isShowing(title) ? centre(title) : QString()) << '\n';
    }
    for (int r = 0; r < rows; ++r) {
        QStringList cells;
        QString where;
        for (int c = 0; c < columns; ++c) {
            QDBusMessage reply = callOn(table, kTable, "GetAccessibleAt", { r, c });
            if (reply.arguments().isEmpty()) {
                cells.append(QString());
                continue;
            }
            const Node cell = readReference(reply.arguments().first().value<QDBusArgument>());
            cells.append(oneLine(property(cell, kAccessible, "Name").toString()));
            if (c == 0)
                where = centre(cell);
        }
        out << indent << "row: " << cells.join(QLatin1String(" | ")) << where << '\n';
    }
}

void walk(QTextStream &out, const Node &node, int depth)
{
    if (depth > 60 || (depth > 0 && !isShowing(node)))
        return;
    const QString indent(depth * 2, u' ');
    const QString role = firstString(callOn(node, kAccessible, "GetRoleName"));
    const QString name = oneLine(property(node, kAccessible, "Name").toString());
    out << indent << role << " [" << name << "]"
        << (hasState(node, kStateActive) ? " {active}" : "") << centre(node) << '\n';
    if (role == QLatin1String("table")) {
        printTable(out, node, indent + QLatin1String("  "));
        return;
    }
    for (const Node &child : children(node))
        walk(out, child, depth + 1);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: e2e_atspi_dump <pid> [rows]\n");
        return 2;
    }
    if (argc == 3)
        rowLimit = QString::fromLocal8Bit(argv[2]).toInt();
    const uint pid = QString::fromLocal8Bit(argv[1]).toUInt();
    if (!bus().isConnected())
        return 1;
    const Node registry { QStringLiteral("org.a11y.atspi.Registry"),
        QStringLiteral("/org/a11y/atspi/accessible/root") };
    for (const Node &application : children(registry)) {
        QDBusReply<uint> owner = bus().interface()->servicePid(application.service);
        if (!owner.isValid() || owner.value() != pid)
            continue;
        QTextStream out(stdout);
        walk(out, application, 0);
        return 0;
    }
    return 1;
}

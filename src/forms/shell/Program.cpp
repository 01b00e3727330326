/*
 * Draws the program's icon and starts the windows. The program quits only when the main window is
 * destroyed, or when the login window is destroyed before a login happened. A flag shared between
 * the two connected handlers tells the login window's handler whether the main window was started.
 */
#include "forms/shell/Program.h"

#include "forms/common/Messenger.h"
#include "forms/shell/FrmLogo.h"
#include "forms/shell/MDIForm1.h"

#include <QApplication>
#include <QIcon>
#include <QLinearGradient>
#include <QPainter>
#include <memory>

namespace forms {

QIcon ProgramIcon()
{
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64, 128, 256}) {
        QPixmap pix(size, size);
        pix.fill(Qt::transparent);
        QPainter p(&pix);
        p.setRenderHint(QPainter::Antialiasing);
        // One unit of a 16-pixel grid. At size 32, m is 2: the square spans 1 to 31 with corner
        // radius 6, the lines sit at y 12, 18 and 24 from x 6 to 26, and the letter is 24 pixels
        // high.
        const qreal m = size / 16.0;
        QLinearGradient g(0, 0, 0, size);
        g.setColorAt(0, QColor(0x1f, 0x6f, 0xb2));
        g.setColorAt(1, QColor(0x0b, 0x3d, 0x6b));
        p.setBrush(g);
        p.setPen(Qt::NoPen);
        p.drawRoundedRect(QRectF(m / 2, m / 2, size - m, size - m), 3 * m, 3 * m);
        // A ledger's lines and a "Q".
        p.setPen(QPen(QColor(255, 255, 255, 70), qMax(1.0, m / 2)));
        for (int i = 1; i <= 3; ++i)
            p.drawLine(QPointF(3 * m, (3 + 3 * i) * m), QPointF(13 * m, (3 + 3 * i) * m));
        QFont f;
        f.setBold(true);
        f.setPixelSize(int(12 * m));
        p.setFont(f);
        p.setPen(Qt::white);
        p.drawText(pix.rect(), Qt::AlignCenter, QStringLiteral("Q"));
        p.end();
        icon.addPixmap(pix);
    }
    return icon;
}

FrmLogo* StartProgram()
{
    QApplication::setWindowIcon(ProgramIcon());
    // Message boxes can be the only window left between the login and the main window, so closing
    // them must not end the program.
    QApplication::setQuitOnLastWindowClosed(false);
    auto* login = new FrmLogo;
    login->setAttribute(Qt::WA_DeleteOnClose);
    Messenger::setFallbackParent(login);
    // The flag is shared by both handlers. The login window's destruction ends the program only if
    // no login set it.
    auto loggedIn = std::make_shared<bool>(false);
    QObject::connect(login, &FrmLogo::loggedIn, [loggedIn] {
        *loggedIn = true;
        auto* main = new MDIForm1;
        main->setAttribute(Qt::WA_DeleteOnClose);
        Messenger::setFallbackParent(main);
        // Queued, so the quit is posted to the event loop rather than run during the main window's
        // destruction.
        QObject::connect(main, &QObject::destroyed, qApp, &QCoreApplication::quit, Qt::QueuedConnection);
        main->showMaximized();
    });
    QObject::connect(login, &QObject::destroyed, qApp, [loggedIn] {
        if (!*loggedIn)
            QCoreApplication::quit();
    });
    login->show();
    return login;
}

} // namespace forms

#pragma once

// The main window as the client shows it (1280×800, no launcher to talk
// to, its files in a folder of its own), with one program opened in a tab:
//   DockedMain docked;
//   auto* s = docked.open<TfrmOXI050>("창고별 적정재고 등록", "OXI050");
//   QVERIFY(s);
//   QVERIFY(savePicture(docked.main, "oxi050.png"));

#include "common/Session.h"
#include "shell/O0Main.h"

#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

namespace testsupport {

struct ExeDirOfItsOwn {
    QTemporaryDir dir;
    ExeDirOfItsOwn() { gExeDir = WithTrailingSeparator(dir.path()); }
};

class DockedMain : private ExeDirOfItsOwn {
public:
    TfrmO0Main main{QStringLiteral("PURCHASING"), QStringLiteral("purch")};

    // The screen opened from the program table, or nullptr.
    template <class Screen>
    Screen* open(const QString& caption, const QString& programId)
    {
        main.setLauncherServerName(QStringLiteral("none-for-this-test"));
        if (!main.FormCreate())
            return nullptr;
        main.resize(1280, 800);
        main.show();
        if (!QTest::qWaitForWindowExposed(&main) || !main.OpenProgram(caption, programId))
            return nullptr;
        return main.tabs()->currentWidget()->findChild<Screen*>();
    }
};

} // namespace testsupport

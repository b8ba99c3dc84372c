#pragma once

// The order status screens: the confirmed order lines of a period by
// receiving warehouse or by vendor, of every item or of some item types,
// each with its landscape print. One screen and one layout made from a
// member's particulars; the six programs are the members below.

#include "framework/screens/ReportScreen.h"
#include "orders/sql/OrderStatus.h"

namespace orderstatus {

struct Member {
    QString programId;   // "OBS020"
    QString printId;     // "OBP020"
    QString caption;
    QString printTitle;
    Selection selection;
    bool archive = false;      // offers "2011년 이전자료"
    QStringList signOff;       // the print's sign-off boxes; empty: none
    bool unitPrice = false;    // the print shows "단   가"
    bool companyBlock = false; // the print shows the ordering company's particulars
};

const Member& obs020();
const Member& obs030();
const Member& obs060();
const Member& obs070();
const Member& obs090();
const Member& obs100();

decl::Report screen(const Member& member);
decl::Layout layout(const Member& member);

} // namespace orderstatus

class TfrmOrderStatus : public TReportScreen {
    Q_OBJECT

public:
    explicit TfrmOrderStatus(const orderstatus::Member& member, QWidget* parent = nullptr);

protected:
    void CheckSearch(const QVariantHash& values) override;
    void CheckPrint(const QVariantHash& values) override { CheckSearch(values); }
};

class TfrmOBS020 : public TfrmOrderStatus {
public:
    explicit TfrmOBS020(QWidget* parent = nullptr) : TfrmOrderStatus(orderstatus::obs020(), parent) {}
};
class TfrmOBS030 : public TfrmOrderStatus {
public:
    explicit TfrmOBS030(QWidget* parent = nullptr) : TfrmOrderStatus(orderstatus::obs030(), parent) {}
};
class TfrmOBS060 : public TfrmOrderStatus {
public:
    explicit TfrmOBS060(QWidget* parent = nullptr) : TfrmOrderStatus(orderstatus::obs060(), parent) {}
};
class TfrmOBS070 : public TfrmOrderStatus {
public:
    explicit TfrmOBS070(QWidget* parent = nullptr) : TfrmOrderStatus(orderstatus::obs070(), parent) {}
};
class TfrmOBS090 : public TfrmOrderStatus {
public:
    explicit TfrmOBS090(QWidget* parent = nullptr) : TfrmOrderStatus(orderstatus::obs090(), parent) {}
};
class TfrmOBS100 : public TfrmOrderStatus {
public:
    explicit TfrmOBS100(QWidget* parent = nullptr) : TfrmOrderStatus(orderstatus::obs100(), parent) {}
};

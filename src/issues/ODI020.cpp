/*
 * Sets up two transfer request entry screens that share TTransferEntryScreen and differ only in
 * the TTransferTexts value their constructors pass to it. Each builder function in the anonymous
 * namespace fills one such value. Its kind field picks transfers::Transfer or
 * transfers::TransferAndIssue. The other fields are the captions and refusal messages the shared
 * screen shows for that kind.
 */
#include "issues/ODI020.h"

#include "issues/sql/Transfers.h"

namespace {

TTransferTexts transfer()
{
    TTransferTexts t;
    t.formName = QStringLiteral("frmODI020");
    t.caption = QStringLiteral("이동출고 의뢰 등록");
    t.kind = transfers::Transfer;
    t.dateCaption = QStringLiteral("출고일자");
    t.fromCaption = QStringLiteral("From 창고");
    t.toCaption = QStringLiteral("To 창고");
    t.numberCaption = QStringLiteral("이동번호");
    t.stripCaption = QStringLiteral("[ 이동 품목 ]");
    t.quantityCaption = QStringLiteral("수    량");
    t.fromMessage = QStringLiteral("출고창고는 반드시 입력하세요");
    t.toMessage = QStringLiteral("입고창고는 반드시 입력하세요");
    t.noLinesMessage = QStringLiteral("이동 품목을 입력하세요");
    t.stockMessage = QStringLiteral("출고 수량이 현재고 수량을 초과 하였습니다");
    t.editRefusal = QStringLiteral("이동출고 확정 처리된 자료는 수정할 수 없습니다.");
    t.deleteRefusal = QStringLiteral("이동출고 확정 처리된 자료는 삭제할 수 없습니다.");
    return t;
}

TTransferTexts transferAndIssue()
{
    TTransferTexts t;
    // The form name is frmODI030, not frmODI020, because these texts belong to TfrmODI030, which
    // is built from transferAndIssue() below.
    t.formName = QStringLiteral("frmODI030");
    t.caption = QStringLiteral("이동불출 의뢰 등록");
    t.kind = transfers::TransferAndIssue;
    t.dateCaption = QStringLiteral("불출일자");
    t.fromCaption = QStringLiteral("불출창고");
    t.toCaption = QStringLiteral("출고창고");
    t.numberCaption = QStringLiteral("불출번호");
    t.stripCaption = QStringLiteral("[ 불출 품목 ]");
    t.quantityCaption = QStringLiteral("이동수량");
    t.fromMessage = QStringLiteral("불출창고는 반드시 입력하세요");
    t.toMessage = QStringLiteral("출고창고는 반드시 입력하세요");
    t.noLinesMessage = QStringLiteral("불출 품목을 입력하세요");
    t.stockMessage = QStringLiteral("불출 수량이 현재고 수량을 초과 하였습니다");
    t.editRefusal = QStringLiteral("이동불출 확정 처리된 자료는 수정할 수 없습니다.");
    t.deleteRefusal = QStringLiteral("이동불출 확정 처리된 자료는 삭제할 수 없습니다.");
    return t;
}

} // namespace

TfrmODI020::TfrmODI020(QWidget* parent)
    : TTransferEntryScreen(transfer(), parent)
{
}

TfrmODI030::TfrmODI030(QWidget* parent)
    : TTransferEntryScreen(transferAndIssue(), parent)
{
}

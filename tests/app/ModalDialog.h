#pragma once

#include "platform/ui/Dialog.h"
#include "support/WidgetPicture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

// Drives the modal dialog of class D that `start` opens: the action runs on
// the dialog while it runs modally, through its controls; a dialog the
// action leaves open is cancelled, so that a failed expectation still ends
// the run. True when the dialog ran.
template <typename D>
bool DriveModalDialog(const std::function<void()>& start, const std::function<void(D&)>& action) {
    bool ran = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<D*>(QApplication::activeModalWidget());
        if (!dialog) return;
        ran = true;
        action(*dialog);
        if (dialog->isVisible()) dialog->OnCancel();
    });
    start();
    return ran;
}

// Clicks a button of a dialog as the user does.
inline void ClickItem(ui::Dialog& dialog, int id) {
    static_cast<QAbstractButton*>(dialog.Item(id).Widget())->click();
}

// The dialog as it shows, kept under the artifacts.
inline void KeepDialogPicture(ui::Dialog& dialog, const char* name) {
    QDir().mkpath(ZUNA_TEST_ARTIFACTS);
    const QImage picture = dialog.grab().toImage();
    EXPECT_TRUE(picture.save(QString(ZUNA_TEST_ARTIFACTS) + "/" + name + ".png"));
    // Every label and labelled button of the page shown is drawn.
    EXPECT_EQ(BlankLabelledControls(dialog, picture), std::vector<std::string>{}) << name;
}

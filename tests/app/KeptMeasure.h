#pragma once

// A measure of a shown score kept as a picture under build/artifacts, cut
// out of the view and enlarged, for a musician to look at what a test read.
#include "ShellClicks.h"
#include "app/CZunaWinView.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/System.h"
#include "model/structure/relations/SystemMeasureRel.h"

#include <QDir>
#include <QImage>
#include <QString>

#include <gtest/gtest.h>

// How much larger than the view shows it the measure is kept.
constexpr int kKeptMeasureScale = 3;

// The measure and a margin of a staff's height around its system, from the
// view's pixels, saved enlarged as `name`.
inline void KeepMeasurePicture(CZunaWinView* view, Measure* measure, const char* name) {
    constexpr int32_t kMarginUnits = 400;
    view->UpdateNow();
    System* system = SystemMeasureRel::GetSystem(measure);
    Page* page = view->GetPage();
    const int32_t left = page->GetLeftMargin() + measure->GetLeft() - system->GetLeft();
    const QPoint from = PageToDevice(view, left - kMarginUnits, system->GetTop() - kMarginUnits);
    const QPoint to = PageToDevice(view, left + measure->GetWidth() + kMarginUnits,
                                   system->GetTop() + system->GetHeight() + kMarginUnits);
    const QImage shown = view->viewport()->grab().toImage();
    const QImage cut = shown.copy(QRect(from, to).intersected(shown.rect()));
    QDir().mkpath(ZUNA_TEST_ARTIFACTS);
    EXPECT_TRUE(cut.scaled(cut.size() * kKeptMeasureScale, Qt::KeepAspectRatio, Qt::FastTransformation)
                    .save(QString(ZUNA_TEST_ARTIFACTS) + "/" + name));
}

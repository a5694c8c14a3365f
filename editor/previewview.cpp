#include "previewview.h"

#include <QMouseEvent>
#include <QPainter>

PreviewView::PreviewView(QWidget* parent) : QWidget(parent) {}

void PreviewView::ShowPlay(const rb::Level& level, const rb::PlayState& play,
                           const std::vector<rb::PlacedMirror>& trial, const std::vector<rb::Field>& marked)
{
    level_ = level;
    play_ = play;
    trial_ = trial;
    marked_ = marked;
    update();
}

void PreviewView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
}

void PreviewView::mousePressEvent(QMouseEvent*) {}

/*
 * Keeps innerArea as the bounds less the margins, and by default refreshes by repainting the whole
 * view.
 */
#include "editor/meters/ScalableView.h"

void ScalableView::resized()
{
    innerArea = { margins.left, margins.top, (float) getWidth() - margins.left - margins.right,
                  (float) getHeight() - margins.top - margins.bottom };
}

void ScalableView::updateView() { repaint(); }

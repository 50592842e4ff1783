/*
 * Maps the chart page's nine sliders onto the 3D view settings and back, and lays out the chart
 * beside its control panel. applyGraphSlider turns one slider position into a view field, through
 * graphAngleFromSlider for the angles. graphSliderPositions turns a view back into the nine
 * positions in GraphSlider order. Pie charts read a different digit of each tag and use other
 * limits for the elevation and spin sliders.
 */
#include "output/graph_view.h"

#include <algorithm>

// Rows must stay in GraphSlider order, since graphSliderMaximum indexes this array by the enum's
// value.
const std::array<GraphSliderInfo, 9> &GraphSliders()
{
    // Language keys: section text 2, key text 3 of each row below
    static constexpr std::array<GraphSliderInfo, 9> sliders{{
        {"TrackBar3d", "Graphs", "Lable1", "3D Effect", 1, 100, 11},
        {"RzTrackBar1", "Graphs", "Lable2", "X-Rotation", 10, 170, 2},
        {"RzTrackBar2", "Graphs", "Lable3", "Y-Rotation", 10, 170, 23},
        {"RzTrackBar3", "Action", "Horizontal", "Horizontal", -160, 160, 34},
        {"RzTrackBar4", "Action", "Vertical", "Vertical", -160, 160, 45},
        {"RzTrackBar5", "Action", "Zoom", "Zoom", 30, 180, 56},
        {"RzTrackBar6", "Graphs", "Lable4", "Spin", 1, 179, 67},
        {"RzTrackBar7", "Graphs", "Lable5", "Legend X", 1, 100, 78},
        {"RzTrackBar8", "Graphs", "Lable6", "Legend Y", 1, 100, 89},
    }};
    return sliders;
}

int graphSliderRow(int tag, bool pieActive)
{
    // Each tag packs two row digits: tag 23 names row 3 for other charts and row 2 for a pie.
    return pieActive ? tag / 10 % 10 : tag % 10;
}

int graphSliderMaximum(GraphSlider slider, bool pieActive)
{
    if (slider == GraphSlider::YRotation && pieActive)
        return 90;
    if (slider == GraphSlider::Spin && pieActive)
        return 359;
    return GraphSliders()[static_cast<std::size_t>(slider)].maximum;
}

int graphAngleFromSlider(int position)
{
    // The slider's position 90 means 0 degrees: 170 gives 80, and 10 gives 100, which is above 90
    // and so becomes 280; graphSliderPositions undoes this with (angle + 90) % 360.
    const int a = ((position + 90) % 180 + 180) % 180;
    return a > 90 ? a + 180 : a;
}

int graphTiltFromSlider(int position)
{
    const int angle = graphAngleFromSlider(position);
    // Within a few degrees of flat the chart is drawn flat.
    return angle > 357 || angle <= 2 ? 0 : angle;
}

void applyGraphSlider(GraphView3D &view, GraphSlider slider, int position, bool pieActive)
{
    switch (slider) {
    case GraphSlider::Effect3D: view.percent3D = position; break;
    case GraphSlider::XRotation: view.rotation = graphAngleFromSlider(position); break;
    case GraphSlider::YRotation: view.elevation = graphAngleFromSlider(position); break;
    case GraphSlider::Horizontal: view.horizontalOffset = position; break;
    case GraphSlider::Vertical: view.verticalOffset = position; break;
    case GraphSlider::Zoom: view.zoom = position; break;
    case GraphSlider::Spin:
        // A pie takes the raw position as its start angle; other charts get a tilt flattened near
        // zero.
        if (pieActive)
            view.pieAngle = position;
        else
            view.tilt = graphTiltFromSlider(position);
        break;
    case GraphSlider::LegendX: view.legendLeft = position; break;
    case GraphSlider::LegendY: view.legendTop = position; break;
    }
}

std::array<int, 9> graphSliderPositions(const GraphView3D &view, bool pieActive)
{
    return {view.percent3D,
            (view.rotation + 90) % 360,
            pieActive ? view.elevation % 90 : (view.elevation + 90) % 360,
            view.horizontalOffset,
            view.verticalOffset,
            view.zoom,
            pieActive ? view.pieAngle : (view.tilt + 90) % 360,
            view.legendLeft,
            view.legendTop};
}

GraphLayout ChartPanelLayout(int clientWidth, int clientHeight, int panelWidth)
{
    GraphLayout layout{};
    // Example: 800 by 500 with a 200-wide panel puts the panel at 596, the chart square at 494 per
    // side, with left 51 and top 3.
    layout.panelLeft = clientWidth - 4 - panelWidth;
    layout.panelTop = 2;
    layout.panelHeight = clientHeight - 4;
    layout.chartSide = std::max(0, std::min(clientHeight, layout.panelLeft) - 6);
    layout.chartLeft = (layout.panelLeft - layout.chartSide) / 2;
    layout.chartTop = (clientHeight - layout.chartSide) / 2;
    return layout;
}

const std::array<GraphBackground, 7> &GraphBackgrounds()
{
    static constexpr GraphRgb white{255, 255, 255};
    static constexpr GraphRgb silver{192, 192, 192};
    static constexpr std::array<GraphBackground, 7> backgrounds{{
        {"Silver", white, silver, GraphPicture::None},
        {"Seaside", white, {0, 255, 255}, GraphPicture::None},
        {"Lemmon-lime", {255, 255, 0}, {0, 255, 0}, GraphPicture::None},
        {"Purple", {255, 251, 240}, {255, 0, 255}, GraphPicture::None},
        {"Flaming red", {255, 255, 0}, {255, 0, 0}, GraphPicture::None},
        // Without a picture the chart falls back to the silver gradient.
        {"Obverse image", white, silver, GraphPicture::Obverse},
        {"Reverse image", white, silver, GraphPicture::Reverse},
    }};
    return backgrounds;
}

// The magnifier over the big series picture: while the mouse is over the big view, the loupe
// takes the place of the small picture of the side shown.
#include "frame/main_form.h"

#include "output/ui/magnifier.h"
#include "output/ui/series_images_big_view.h"
#include "platform/image/ui/loupe.h"
#include "platform/image/ui/mouse_image.h"

void TMainForm::createMagnifier()
{
    CoolLoupe1 = new TCoolLoupe(SeriesImagePanel1);
    setUpSeriesLoupe(*CoolLoupe1);
    m_magnifier = new SeriesMagnifier(MagnifierParts{CoolLoupe1, SeriesImagePanel1, SeriesImagePanel2, Image2, Image3,
                                                     [this] { return ImagePanel->Tag; }, ImagePanel->BigImage},
                                      this);
    connect(ImagePanel->BigImage, &TMouseImage::mouseEntered, m_magnifier, &SeriesMagnifier::HandleMouseEnter);
    connect(ImagePanel->BigImage, &TMouseImage::mouseLeft, m_magnifier, &SeriesMagnifier::HandleMouseLeave);
}

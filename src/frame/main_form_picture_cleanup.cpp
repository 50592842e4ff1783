// The clean-up that ends every save: the queued picture files no longer used are offered in
// the "Drive cleanup" dialog, and the ones left checked are deleted.
#include "frame/main_form.h"

#include "output/picture_cleanup.h"
#include "output/ui/picture_cleanup_form.h"

void TMainForm::offerPictureCleanup()
{
    PictureFileSystem files;
    runPictureCleanup(m_data, files, [this](const QStringList &candidates) -> std::optional<QStringList> {
        CleanupFormHost host;
        host.translate = [this](const QString &section, const QString &key, const QString &defaultText) {
            return Translate(section, key, defaultText);
        };
        host.showNotice = [this](const QString &text) { showNotice(text); };
        host.Scale1 = Scale1;
        host.Scale2 = Scale2;
        TCleanup_Form form(std::move(host), this);
        form.setFiles(candidates);
        if (!form.execute())
            return std::nullopt;
        return form.checkedFiles();
    });
}

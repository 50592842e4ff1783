// Stand-in until the coin editor lands (this file is removed then).
#include "frame/main_form.h"

void TMainForm::CoinGridClick() {}

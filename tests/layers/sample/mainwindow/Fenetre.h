/*
 * Derives a form that adds nothing, for the samples to include.
 */
#pragma once
#include "platform/ui/Form.h"
class Fenetre : public platform::ui::Form {};

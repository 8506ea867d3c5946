/*
 * Begins each case with a fresh tour and Form4 shown.
 */
#include "support/GalleryFixture.h"

#include "screens/Unit4.h"
#include "support/Support.h"

void GalleryFixture::init()
{
    StartTour();
    Form4->Show();
}

void GalleryFixture::cleanup()
{
    EndTour();
}

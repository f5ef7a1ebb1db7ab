/*
 * Creates empty picture items; the other behaviour is the image class's.
 */
#include "items/CTlv4Picture.h"

CTelvaObject* CTlv4Picture::NewInstance() const
{
    return new CTlv4Picture;
}

/*
 * Hands the text on as UTF-8 and returns the handler's answer.
 */
#include "ui/docview/MessageText.h"

int ShowMessageText(MessageKind kind, long id, const QString& text, int buttons)
{
    return DeliverMessage(kind, id, text.toStdString(), buttons);
}

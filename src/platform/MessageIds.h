#pragma once
// One name for every numbered message of the string table (and the few
// strings the core looks up by number). Code names a message only through
// these; the test of the string table checks that each one has a text.

#define VX380_MESSAGE_IDS(X)                                                  \
    X(kMsgCannotOpen, 6000)         /* "Nejde otevřít± %s" */                 \
    X(kMsgCannotLoad, 6001)         /* "Nejde zavést ± %s" */                 \
    X(kMsgCannotSave, 6002)         /* "Nejde uložit ± %s" */                 \
    X(kMsgBadFormat, 6003)          /* "%s má chybný formát" */               \
    X(kMsgBadExtension, 6004)       /* "%s obsahuje chybné rozšíření" */      \
    X(kMsgFixLine, 6006)            /* "Oprav chybu v řádku %d" */            \
    X(kMsgFindFailed, 6008)         /* "Hledání %s selhalo" */                \
    X(kMsgReceiveFailed, 6021)                                                \
    X(kMsgSendFailed, 6022)                                                   \
    X(kMsgMemoryFull, 6023)         /* "Plná paměť" */                        \
    X(kMsgBadAttributes, 6024)      /* "Chybné atributy dat" */               \
    X(kMsgBadType, 6025)            /* "Chybný typ dat" */                    \
    X(kMsgChecksum, 6026)           /* "Sum error" */                         \
    X(kMsgPortFailure, 6030)        /* "Selhání portu COM" */                 \
    X(kMsgPortError, 6031)          /* "Chyba portu" */                       \
    X(kMsgSaveFailed, 6033)         /* "Selhalo uložení" */                   \
    X(kMsgNoData, 6034)             /* "Nevybraná data" */                    \
    X(kMsgEditorMemory, 6035)       /* the editor's text limit */             \
    X(kMsgOutOfMemory, 6036)                                                  \
    X(kMsgPortDenied, 6037)         /* no permission: names the group */      \
    X(kMsgPortBusy, 6038)           /* in use by another program */           \
    X(kMsgPortMissing, 6039)        /* no such device */                      \
    X(kMsgNoTextForm, 6040)         /* "%s has no text format" */             \
    X(kMsgPortNotSerial, 6041)      /* the path is no serial device */        \
    X(kMsgNoMoreFiles, 6042)        /* "No more open file." */                \
    X(kMsgUnsavedFile, 6043)        /* "Neuložený soubor" */                  \
    X(kMsgSettingsNotSaved, 6050)                                             \
    X(kMsgPrepareCalculator, 6100)  /* "Přenos\nPřiprav kalkulačku ..." */    \
    X(kMsgOverwrite, 6101)          /* "   Přepsat %s ?" */                   \
    X(kMsgNoItems, 6102)            /* "%s žádný předmět. Smazat soubor ?" */ \
    X(kMsgDeleteFile, 6103)         /* "'%s' smazat tento?" */                \
    X(kMsgFileIsOpen, 6104)         /* "%s je otevřený. Nelze přepsat" */     \
    X(kMsgSending, 6200)                                                      \
    X(kMsgReceiving, 6201)                                                    \
    X(kMsgCapturing, 6202)                                                    \
    X(kMsgConvertForPaste, 6300)                                              \
    X(kMsgConversionLost, 6301)                                               \
    X(kMsgConvertForSend, 6302)                                               \
    X(kMsgConvertForSave, 6303)                                               \
    X(kMsgCsvIncompatible, 6310)                                              \
    X(kMsgCsvMemory, 6311)          /* "Memory Error" */                      \
    X(kMsgCatalogInexact, 6951)     /* the catalog form cannot hold it */     \
    X(kMsgRawOneBackup, 6952)       /* one backup, as the last item */        \
    X(kMsgUnsoundItem, 6953)        /* blocks do not match the headers */     \
    X(kMsgClassSetInCatalog, 6960)                                            \
    X(kMsgClipboardUnreadable, 6980) /* the clipboard cannot be read */ \
    X(kMsgPrintFailed, 6981)        /* "Tisk ... se nezdařil" */              \
    X(kMsgOtherError, 6950)         /* "systémová chyba %d" */                \
    X(kMsgFileLine, 6954)           /* "Soubor: %s" */                        \
    X(kMsgReasonLine, 6955)         /* "Důvod: %s" */                         \
    X(kStrRawExtension, 5010)       /* ".tlv" */                              \
    X(kStrCatalogExtension, 5011)   /* ".cat" */                              \
    X(kStrModelLineRk, 40430)       /* "rk-3100/5600" */                      \
    X(kStrModelLineSymbola, 40431)  /* "SYMBOLA RK" */                        \
    X(kStrLineSpeedRk, 40440)       /* "9600" */                              \
    X(kStrLineSpeedSymbola, 40441)  /* "38400" */

#define VX380_DEFINE_MESSAGE_ID(name, id) constexpr long name = id;
VX380_MESSAGE_IDS(VX380_DEFINE_MESSAGE_ID)
#undef VX380_DEFINE_MESSAGE_ID

<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="ru_RU">
<context>
    <name>Form1</name>
    <message>
        <source>Заставка Quib</source>
        <translation>Quib splash screen</translation>
    </message>
</context>
<context>
    <name>Form10</name>
    <message>
        <source>Дорожные знаки</source>
        <translation>Road signs</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>Ok</translation>
    </message>
</context>
<context>
    <name>Form11</name>
    <message>
        <source>Скелеты на носу затонувшего корабля</source>
        <translation>Skeletons on the bow of a sunken ship</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>Ok</translation>
    </message>
</context>
<context>
    <name>Form12</name>
    <message>
        <source>About</source>
        <translation>About</translation>
    </message>
    <message>
        <source>Весёлое и хмурое лицо</source>
        <translation>A merry face and a glum one</translation>
    </message>
    <message>
        <source>Красная табличка</source>
        <translation>A red sign</translation>
    </message>
</context>
<context>
    <name>Form13</name>
    <message>
        <source>Help...</source>
        <translation>Help...</translation>
    </message>
    <message>
        <source>Если ты умеешь шевелить мышкой, то пользование </source>
        <translation>If you know how to wiggle a mouse, then using </translation>
    </message>
    <message>
        <source>программой не составит для тебя большого труда...</source>
        <translation>this program will be no big deal for you...</translation>
    </message>
    <message>
        <source>Если всётаки не смог разобратся в этой программе то </source>
        <translation>If you stil could not make sence of this program then </translation>
    </message>
    <message>
        <source>сиди под лавкой и не высовывайся...</source>
        <translation>sit under the bench and keep your head down...</translation>
    </message>
    <message>
        <source>или пиши: </source>
        <translation>or write: </translation>
    </message>
    <message>
        <source>Email: quib@example.org</source>
        <translation>Email: quib@example.org</translation>
    </message>
    <message>
        <source>и заходи:</source>
        <translation>and drop in:</translation>
    </message>
    <message>
        <source>www: http://www.example.org/quib/</source>
        <translation>www: http://www.example.org/quib/</translation>
    </message>
    <message>
        <source>Ну всё, начитался я помощ пойду лучше тексты почитаю</source>
        <translation>OK, I read enuf help I better go read the texts</translation>
    </message>
</context>
<context>
    <name>Form2</name>
    <message>
        <source>Проходная...</source>
        <translation>Checkpoint...</translation>
    </message>
    <message>
        <source>Введи секретный пароль...</source>
        <translation>Enter the secret password...</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>Ok</translation>
    </message>
    <message>
        <source>И не смотри на меня так! </source>
        <translation>And don&apos;t look at me like that! </translation>
    </message>
    <message>
        <source>С Новым годом!!!</source>
        <translation>Happy New Year!!!</translation>
    </message>
</context>
<context>
    <name>Form3</name>
    <message>
        <source>Прихожая...</source>
        <translation>Hallway...</translation>
    </message>
    <message>
        <source>Привет!</source>
        <translation>Hi there!</translation>
    </message>
    <message>
        <source>Наконец то Ты пройдя все </source>
        <translation>At last You got past all the </translation>
    </message>
    <message>
        <source>препятствия прорвался к </source>
        <translation>obstacles and broke thru to </translation>
    </message>
    <message>
        <source>программе!</source>
        <translation>the program!</translation>
    </message>
    <message>
        <source>Это программа создана просто </source>
        <translation>This program were made just </translation>
    </message>
    <message>
        <source>так ради прикола!</source>
        <translation>for a laugh!</translation>
    </message>
    <message>
        <source>Сдесь можно посмотреть </source>
        <translation>Hear you can look at </translation>
    </message>
    <message>
        <source>прикольные картинки и </source>
        <translation>cool pictures and </translation>
    </message>
    <message>
        <source>прочитать смешные рассказы!</source>
        <translation>read funny stories!</translation>
    </message>
    <message>
        <source>Вперёд!!!</source>
        <translation>Onward!!!</translation>
    </message>
    <message>
        <source>Да да да да ЖМИ скорее и не пожалеешь!!!</source>
        <translation>Yes yes yes yes PRESS it quick and you won&apos;t regret it!!!</translation>
    </message>
</context>
<context>
    <name>Form4</name>
    <message>
        <source>Галерея...</source>
        <translation>Gallery...</translation>
    </message>
    <message>
        <source>Прочитал...</source>
        <translation>Read it...</translation>
    </message>
    <message>
        <source>Развлекись как следует!</source>
        <translation>Have yourself a blast!</translation>
    </message>
    <message>
        <source>Как мир создавался</source>
        <translation>How the World Was Made</translation>
    </message>
    <message>
        <source>Команды</source>
        <translation>Commands</translation>
    </message>
    <message>
        <source>Выход</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>Картинки</source>
        <translation>Pictures</translation>
    </message>
    <message>
        <source>Клевые картинки!</source>
        <translation>Cool pictures!</translation>
    </message>
    <message>
        <source>Тексты</source>
        <translation>Texts</translation>
    </message>
    <message>
        <source>Краткий словарь программера</source>
        <translation>A Concise Coder&apos;s Dictionary</translation>
    </message>
    <message>
        <source>Как правильно мучить Windows95</source>
        <translation>How to Torment Windows95 Properly</translation>
    </message>
    <message>
        <source>Windows95 и секс по телефону</source>
        <translation>Windows95 and Phone Sex</translation>
    </message>
    <message>
        <source>НАБЛЮДЕНИЕ ОПЫТНОГО ПОЛЬЗОВАТЕЛЯ.</source>
        <translation>OBSERVATIONS OF AN EXPERIENCED USER.</translation>
    </message>
    <message>
        <source>Диалог или &quot;Из-за чего спиваются SysOpы&quot;</source>
        <translation>Dialogue, or &quot;What Drives SysOps to Drink&quot;</translation>
    </message>
    <message>
        <source>Единый Cтандаpт Hа Cовкового Cиcопа. </source>
        <translation>Unified 5tandard F0r The S0viet-Issue Sys0p. </translation>
    </message>
    <message>
        <source>Вредные советы</source>
        <translation>Harmful Advice</translation>
    </message>
    <message>
        <source>Помощь</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>About</source>
        <translation>About</translation>
    </message>
    <message>
        <source>Единый Стандарт На Совкового Сисопа.</source>
        <translation>Unified Standard For The Soviet-Issue Sysop.</translation>
    </message>
</context>
<context>
    <name>Form5</name>
    <message>
        <source>Меню...</source>
        <translation>Menu...</translation>
    </message>
    <message>
        <source>Картинка: унитаз в кафельной кабинке</source>
        <translation>Picture: a toilet in a tiled cubicle</translation>
    </message>
    <message>
        <source>Картинка: суровый Дед Мороз</source>
        <translation>Picture: a stern Father Frost</translation>
    </message>
    <message>
        <source>Картинка: дорожные знаки</source>
        <translation>Picture: road signs</translation>
    </message>
    <message>
        <source>Картинка: Дед Мороз у ёлки</source>
        <translation>Picture: Father Frost by the New Year tree</translation>
    </message>
    <message>
        <source>Картинка: скелеты на носу затонувшего корабля</source>
        <translation>Picture: skeletons on the bow of a sunken ship</translation>
    </message>
    <message>
        <source>&lt;---- Назад!!!</source>
        <translation>&lt;---- Back!!!</translation>
    </message>
    <message>
        <source>Картинка: фотоколлаж «Вот так мы отдыхали!»</source>
        <translation>Picture: the photo collage “What a holiday we had!”</translation>
    </message>
</context>
<context>
    <name>Form6</name>
    <message>
        <source>Унитаз в кафельной кабинке</source>
        <translation>A toilet in a tiled cubicle</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>Ok</translation>
    </message>
</context>
<context>
    <name>Form7</name>
    <message>
        <source>Ok</source>
        <translation>Ok</translation>
    </message>
    <message>
        <source>Фотоколлаж с надписью «Вот так мы отдыхали!»</source>
        <translation>A photo collage captioned “What a holiday we had!”</translation>
    </message>
</context>
<context>
    <name>Form8</name>
    <message>
        <source>Суровый Дед Мороз</source>
        <translation>A stern Father Frost</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>Ok</translation>
    </message>
</context>
<context>
    <name>Form9</name>
    <message>
        <source>Дед Мороз у ёлки</source>
        <translation>Father Frost by the New Year tree</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>Ok</translation>
    </message>
</context>
<context>
    <name>GatePassword</name>
    <message>
        <source> Задайте пароль заново командой
quib --set-password
или удалите строку GatePassword (команда quib --reset-password), чтобы вернуть пароль, заданный при поставке</source>
        <translation> Set the password again with the command
quib --set-password
or remove the GatePassword line (the command quib --reset-password) to get the shipped password back</translation>
    </message>
    <message>
        <source>Настройка GatePassword в файле %1 %2.</source>
        <translation>The GatePassword setting in the file %1 %2.</translation>
    </message>
    <message>
        <source>Файл настроек %1 не удаётся прочитать. Дайте программе право читать его или удалите его, чтобы вернуть пароль, заданный при поставке</source>
        <translation>The settings file %1 cannot be read. Give the program permission to read it, or remove it to get the shipped password back</translation>
    </message>
    <message>
        <source>Файл настроек %1 повреждён: это не INI-файл. Исправьте его (строка вида GatePassword=&quot;$argon2id$...&quot;) или удалите его, чтобы вернуть пароль, заданный при поставке</source>
        <translation>The settings file %1 is damaged: it is not an INI file. Correct it (a line like GatePassword=&quot;$argon2id$...&quot;) or remove it to get the shipped password back</translation>
    </message>
    <message>
        <source>пуста</source>
        <translation>is empty</translation>
    </message>
    <message>
        <source>не является хешем пароля: похоже, в ней записан сам пароль, а открытым текстом его хранить нельзя</source>
        <translation>is not a password hash: it seems to hold the password itself, which must never be kept in plain text</translation>
    </message>
    <message>
        <source>содержит хеш неизвестного вида, а нужен хеш Argon2id</source>
        <translation>holds a hash of an unknown kind, where an Argon2id hash is needed</translation>
    </message>
    <message>
        <source>содержит повреждённый или неполный хеш Argon2</source>
        <translation>holds a damaged or incomplete Argon2 hash</translation>
    </message>
    <message>
        <source>содержит хеш Argon2 со слишком дорогой проверкой (m=%1 КиБ, t=%2, p=%3; величина t × (m + %4 × p) должна быть не больше %5), и каждая попытка входа длилась бы секунды</source>
        <translation>holds an Argon2 hash that is too costly to check (m=%1 KiB, t=%2, p=%3; t × (m + %4 × p) must be at most %5), and every attempt to get in would take seconds</translation>
    </message>
    <message>
        <source>Пароль не удалось проверить: не хватило памяти</source>
        <translation>The password could not be checked: not enough memory</translation>
    </message>
    <message>
        <source>Пароль не удалось проверить: %1</source>
        <translation>The password could not be checked: %1</translation>
    </message>
    <message>
        <source>именованный канал</source>
        <translation>a named pipe</translation>
    </message>
    <message>
        <source>сокет</source>
        <translation>a socket</translation>
    </message>
    <message>
        <source>устройство</source>
        <translation>a device</translation>
    </message>
    <message>
        <source>Файл настроек %1 — это не обычный файл, а %2. Удалите его, чтобы вернуть пароль, заданный при поставке</source>
        <translation>The settings file %1 is not an ordinary file but %2. Remove it to get the shipped password back</translation>
    </message>
</context>
<context>
    <name>Quoted</name>
    <message>
        <source>«%1»</source>
        <translation>“%1”</translation>
    </message>
</context>
<context>
    <name>TApplication</name>
    <message>
        <source>Exception %1 in module %2 at %3.
%4</source>
        <translation>Exception %1 in module %2 at %3.
%4</translation>
    </message>
    <message>
        <source>Application Error</source>
        <translation>Application Error</translation>
    </message>
</context>
<context>
    <name>WaveAudio</name>
    <message>
        <source>Звуковое устройство %1 не открыто</source>
        <translation>Sound device %1 is not open</translation>
    </message>
    <message>
        <source>Нельзя воспроизвести звук %1: не найдено устройство вывода звука (звуковой сервер PulseAudio или PipeWire не запущен или не отвечает)</source>
        <translation>Cannot play the sound %1: no sound output device was found (the PulseAudio or PipeWire sound server is not running or does not answer)</translation>
    </message>
    <message>
        <source>Нельзя воспроизвести звук %1: не найдено устройство вывода звука (у звукового сервера нет ни одного выхода)</source>
        <translation>Cannot play the sound %1: no sound output device was found (the sound server has no output at all)</translation>
    </message>
    <message>
        <source>Устройство вывода звука «%1» не может воспроизвести %2 (%3 Гц, каналов: %4)</source>
        <translation>The sound output device “%1” cannot play %2 (%3 Hz, channels: %4)</translation>
    </message>
    <message>
        <source>Устройство вывода звука не начало играть %1 (%2)</source>
        <translation>The sound output device did not start playing %1 (%2)</translation>
    </message>
    <message>
        <source>звуковой сервер не отвечает</source>
        <translation>the sound server does not answer</translation>
    </message>
    <message>
        <source>Ошибки нет</source>
        <translation>No error</translation>
    </message>
    <message>
        <source>Звуковое устройство не открыто</source>
        <translation>The sound device is not open</translation>
    </message>
    <message>
        <source>Звуковой файл не найден</source>
        <translation>The sound file was not found</translation>
    </message>
    <message>
        <source>Файл не является звуком в формате WAVE</source>
        <translation>The file is not WAVE audio</translation>
    </message>
    <message>
        <source>Звуковой файл повреждён</source>
        <translation>The sound file is damaged</translation>
    </message>
    <message>
        <source>Звук записан в неизвестной кодировке</source>
        <translation>The sound is recorded in an unknown coding</translation>
    </message>
    <message>
        <source>Не найдено устройство вывода звука</source>
        <translation>No sound output device was found</translation>
    </message>
    <message>
        <source>Устройство вывода звука не может воспроизвести этот звук</source>
        <translation>The sound output device cannot play this sound</translation>
    </message>
    <message>
        <source>Устройство вывода звука не начало играть</source>
        <translation>The sound output device did not start playing</translation>
    </message>
    <message>
        <source>Не хватает памяти для звука</source>
        <translation>Not enough memory for the sound</translation>
    </message>
    <message>
        <source>Не удаётся прочитать звуковой файл</source>
        <translation>The sound file cannot be read</translation>
    </message>
</context>
<context>
    <name>WaveFile</name>
    <message>
        <source>%1 — это папка, а не звуковой файл</source>
        <translation>%1 is a folder, not a sound file</translation>
    </message>
    <message>
        <source>Звуковой файл %1 не найден</source>
        <translation>The sound file %1 was not found</translation>
    </message>
    <message>
        <source>Звуковой файл %1 не найден (искали в папках: %2)</source>
        <translation>The sound file %1 was not found (searched in the folders: %2)</translation>
    </message>
    <message>
        <source>Не удаётся прочитать звуковой файл %1 (%2)</source>
        <translation>Cannot read the sound file %1 (%2)</translation>
    </message>
    <message>
        <source>Файл %1 пуст: в нём нет звука</source>
        <translation>The file %1 is empty: there is no sound in it</translation>
    </message>
    <message>
        <source>Файл %1 не является звуком в формате WAVE</source>
        <translation>The file %1 is not WAVE audio</translation>
    </message>
    <message>
        <source>Звук в файле %1 записан в неизвестной кодировке (код формата 0x%2)</source>
        <translation>The sound in the file %1 is recorded in an unknown coding (format code 0x%2)</translation>
    </message>
    <message>
        <source>Звук в файле %1 записан в неизвестной кодировке (%2)</source>
        <translation>The sound in the file %1 is recorded in an unknown coding (%2)</translation>
    </message>
    <message>
        <source>Звуковой файл %1 повреждён (%2)</source>
        <translation>The sound file %1 is damaged (%2)</translation>
    </message>
    <message>
        <source>Файл %1 не является звуком в формате WAVE (это %2)</source>
        <translation>The file %1 is not WAVE audio (it is %2)</translation>
    </message>
    <message>
        <source>Звуковой файл %1 повреждён (%2 кан., %3 Гц)</source>
        <translation>The sound file %1 is damaged (%2 channels, %3 Hz)</translation>
    </message>
    <message>
        <source>Не хватает памяти, чтобы загрузить звук %1</source>
        <translation>Not enough memory to load the sound %1</translation>
    </message>
</context>
</TS>

\Poooooooooooo\Prograsubject tom =r.4:grasus=<ubjectß‹’ =r.4:graoooobjoooooooooo‘oecjectß‹’ =r.3:graoooo’ =r.:::::::::::::::::::r.0:TC2:::Î:::::::::::?::::::ubject tom =r.3:grasus=<ubjectß‹’ =r.4:graoooobjooctß‹’ =r.3:grTR1::::::Max1.5e-100:::mzga.lp
Min FC0+FC2+FC3+FC4+FC5+FC6+FC7+FC8+FC9
ST
FCr.74=1
TR1+FC1+FCTR2+TR3C6=11e+300
TC7+FC7=1
TC8+FC8=1
TC9+FC9=1
Binary
TR1
FB1
TRFinaryTR3ooo\ooooooooooooooooooooooooooooooooooooooooooo/ooooooooooooooooo\Progoooooooooooooooo\Progras=<ubjectß‹’ =r.3:graooooooooo\Progras=<ubjectß‹’ =r.4:gras=<ubjectß‹’ =r.:::::::::::::::::::r.0::::::::::::::?::::::ubject tom =r.4:grasus=<ubjectß‹’ =r.4:graoooobjooor.4:û-1e+307:ooooooo 